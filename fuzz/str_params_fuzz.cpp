// Parses arbitrary bytes as a parameter text through StrParams. Invariants:
// a text that gives a set renders to one that parses back to the same set,
// rendered the same way; every key of the render reads back through the
// wrapper with at most 255 bytes; nothing reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/str_params.h"
#include "str_parms.h"

namespace {

void Require(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The platform receives zero-terminated texts: the input ends at its first zero byte.
    const std::string text(reinterpret_cast<const char *>(data), size);
    StrParams params(text.c_str());
    if (params.GetCptr() == nullptr) {
        return 0;
    }
    const std::string rendered = params.ToStr();
    StrParams again(rendered);
    Require(again.GetCptr() != nullptr && again.ToStr() == rendered);

    size_t start = 0;
    while (start < rendered.size()) {
        size_t end = rendered.find(';', start);
        end = end == std::string::npos ? rendered.size() : end;
        const std::string pair = rendered.substr(start, end - start);
        const size_t equals = pair.find('=');
        Require(equals != std::string::npos && equals > 0);
        const std::string key = pair.substr(0, equals);
        std::string value;
        bool flag = false;
        int number = 0;
        Require(again.Has(key) && again.Get(key, value) >= 0);
        Require(value == pair.substr(equals + 1, 255));
        Require(again.Get(key, flag) >= 0 && flag == (value == "true"));
        (void)again.Get(key, number);
        start = end + 1;
    }
    again.Add("fuzz", static_cast<int>(size));
    again.Del(rendered.substr(0, rendered.find('=')));
    return 0;
}
