// Arbitrary formats and inputs for sscanf_s and swscanf_s. Every destination
// sits right before an inaccessible page, sized by the capacity handed to the
// call, so any write past a capacity faults; so does any read past the input
// or the format.
//
// Input layout: flags byte, CAPACITY_BYTES capacity seeds, then the format, a
// zero byte and the input text. Flags: bit 0 wide engine, bit 1 UTF-8 locale,
// bit 2 (narrow) the same scan again over a string source and over a file.
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bounded/bounded.h"
#include "bounded/internal/scan_input.h"
#include "bounded/internal/scan_set.h"
#include "bounded/internal/scan_conversion.h"

namespace {

using namespace quorvantis::bounded;

constexpr size_t MAX_ARGS = 16;
constexpr size_t CAPACITY_BYTES = 8;
constexpr size_t MAX_TEXT = 4096;
constexpr unsigned char CANARY = 0xA5;

// A run of read-write pages followed by an inaccessible page; Place(n)
// returns n bytes that end exactly at the inaccessible page.
class GuardedArea {
public:
    explicit GuardedArea(size_t bytes)
    {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        usable_ = (bytes + page_ - 1) / page_ * page_;
        void *m = mmap(nullptr, usable_ + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) {
            abort();
        }
        base_ = static_cast<unsigned char *>(m);
        mprotect(base_ + usable_, page_, PROT_NONE);
    }
    unsigned char *Place(size_t n) const { return base_ + usable_ - n; }

private:
    size_t page_ = 0;
    size_t usable_ = 0;
    unsigned char *base_ = nullptr;
};

GuardedArea &Slot(size_t i)
{
    static std::vector<GuardedArea> *slots = [] {
        auto *v = new std::vector<GuardedArea>();
        for (size_t k = 0; k < MAX_ARGS; ++k) {
            v->emplace_back(4096);
        }
        return v;
    }();
    return (*slots)[i];
}

GuardedArea &TextArea(size_t i)
{
    static GuardedArea *areas[2] = {new GuardedArea(MAX_TEXT * 4 + 8), new GuardedArea(MAX_TEXT * 4 + 8)};
    return *areas[i];
}

struct Destination {
    unsigned char *start;
    size_t bytes;
};

// Plans the arguments the engine will take for format, the way the engine
// decodes it, and cuts the format where MAX_ARGS would not be enough.
template <class Char>
size_t PlanArguments(Char *format, const unsigned char *capacitySeeds, uintptr_t *args,
                     std::vector<Destination> *dests)
{
    size_t used = 0;
    size_t seed = 0;
    Char *p = format;
    while (*p != 0) {
        if (FormatUnit(*p) != '%') {
            ++p;
            continue;
        }
        Char *percent = p;
        const Char *cursor = p + 1;
        ScanRecord record;
        if (SecDecodeScanFlag(&cursor, &record) != DecodeResult::Ok) {
            break;
        }
        p = const_cast<Char *>(cursor) + 1;
        uint32_t lower = record.letter | 0x20;
        bool text = lower == 'c' || lower == 's' || lower == '{';
        bool number = lower == 'n' || lower == 'd' || lower == 'i' || lower == 'o' || lower == 'u' ||
            lower == 'x' || lower == 'p' || lower == 'e' || lower == 'f' || lower == 'g';
        size_t need = record.suppress ? 0 : text ? 2 : number ? 1 : 0;
        if (used + need > MAX_ARGS) {
            *percent = 0;
            break;
        }
        if (need != 0) {
            size_t slot = dests->size();
            if (text) {
                unsigned char s = capacitySeeds[seed++ % CAPACITY_BYTES];
                size_t unit = record.isWideChar == SCAN_DEST_WIDE ? sizeof(wchar_t) : 1;
                unsigned capacity = s % 40;
                size_t bytes = capacity * unit;
                if (s == 0xFF) { // refused capacities must leave their destination alone
                    capacity = unit == 1 ? 0x80000000U : 1U << 29;
                    bytes = unit;
                }
                Destination d{Slot(slot).Place(bytes + 16) + 16, bytes};
                dests->push_back(d);
                args[used++] = reinterpret_cast<uintptr_t>(d.start);
                args[used++] = capacity;
            } else {
                Destination d{Slot(slot).Place(8 + 16) + 16, 8};
                dests->push_back(d);
                args[used++] = reinterpret_cast<uintptr_t>(d.start);
            }
        }
        if (lower == '{' && record.letter == '[') {
            NoScanSet none;
            bool complement;
            const Char *end = SecBuildScanSet(static_cast<const Char *>(p), &none, &complement);
            if (end == nullptr) {
                break;
            }
            p = const_cast<Char *>(end) + 1;
        }
    }
    return dests->size();
}

template <class Char>
Char *PlaceText(size_t area, const std::vector<Char> &text)
{
    Char *place = reinterpret_cast<Char *>(TextArea(area).Place(text.size() * sizeof(Char)));
    memcpy(place, text.data(), text.size() * sizeof(Char));
    return place;
}

wchar_t WideOf(unsigned char b)
{
    static const uint32_t high[] = {0x3000, 0x4E00, 0x1F600, 0xFFFF, 0x10000, 0xA0, 0x263A, 0xFFFFFFFFU};
    return b < 0x80 ? static_cast<wchar_t>(b) : static_cast<wchar_t>(high[b % 8]);
}

template <class Char>
int Call(const Char *input, const Char *format, const uintptr_t *a)
{
    // Capacities travel as 64-bit integers: on LP64 targets an unsigned int
    // argument occupies the same slot and va_arg reads its low 32 bits.
    if constexpr (sizeof(Char) == 1) {
        return sscanf_s(input, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                        a[11], a[12], a[13], a[14], a[15]);
    } else {
        return swscanf_s(input, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                         a[11], a[12], a[13], a[14], a[15]);
    }
}

int CallEngine(ScanSource *source, const char *format, const uintptr_t *a)
{
    return [](ScanSource *src, const char *f, ...) {
        va_list args;
        va_start(args, f);
        int result = SecInputS(src, f, args);
        va_end(args);
        return result;
    }(source, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
      a[14], a[15]);
}

std::vector<unsigned char> Snapshot(const std::vector<Destination> &dests)
{
    std::vector<unsigned char> bytes;
    for (const Destination &d : dests) {
        bytes.insert(bytes.end(), d.start, d.start + d.bytes);
    }
    return bytes;
}

void Refill(const std::vector<Destination> &dests)
{
    for (const Destination &d : dests) {
        memset(d.start - 16, CANARY, d.bytes + 16);
    }
}

// The same scan over a file holding the input must store the same values and
// leave the file at the first byte the string scan did not use.
void CompareWithFileSource(const char *format, const std::vector<char> &inputText, const uintptr_t *args,
                           const std::vector<Destination> &dests)
{
    size_t length = inputText.size() - 1;
    if (length == 0 || (length >= 3 && memcmp(inputText.data(), "\xEF\xBB\xBF", 3) == 0)) {
        return; // refused as a string; a byte-order mark is dropped from files only
    }
    Refill(dests);
    ScanSource source = SecMakeStringSource(inputText.data(), length);
    int fromString = CallEngine(&source, format, args);
    size_t used = length - source.remaining;
    std::vector<unsigned char> stored = Snapshot(dests);

    Refill(dests);
    std::vector<char> fileBytes(inputText.begin(), inputText.end() - 1);
    FILE *file = fmemopen(fileBytes.data(), length, "r");
    if (file == nullptr) {
        return;
    }
    int fromFile = fscanf_s(file, format, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7],
                            args[8], args[9], args[10], args[11], args[12], args[13], args[14], args[15]);
    long position = ftell(file);
    fclose(file);
    if ((fromString < 0 ? -1 : fromString) != fromFile || Snapshot(dests) != stored ||
        position != static_cast<long>(used)) {
        abort();
    }
}

template <class Char>
void RunOne(const std::vector<Char> &formatText, const std::vector<Char> &inputText, const unsigned char *caps,
            bool againstFile)
{
    std::vector<Char> formatCopy = formatText;
    uintptr_t args[MAX_ARGS] = {};
    std::vector<Destination> dests;
    size_t planned = PlanArguments(formatCopy.data(), caps, args, &dests);
    for (const Destination &d : dests) {
        memset(d.start - 16, CANARY, d.bytes + 16);
    }
    Char *format = PlaceText(0, formatCopy);
    Char *input = PlaceText(1, inputText);
    int result = Call(input, format, args);
    if (result < -1 || result > static_cast<int>(planned)) {
        abort();
    }
    for (const Destination &d : dests) {
        for (size_t i = 0; i < 16; ++i) {
            if (d.start[-1 - static_cast<ptrdiff_t>(i)] != CANARY) {
                abort(); // written below the destination
            }
        }
    }
    if constexpr (sizeof(Char) == 1) {
        if (againstFile) {
            CompareWithFileSource(format, inputText, args, dests);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 + CAPACITY_BYTES) {
        return 0;
    }
    const uint8_t flags = data[0];
    const uint8_t *caps = data + 1;
    const uint8_t *rest = data + 1 + CAPACITY_BYTES;
    size_t restSize = size - 1 - CAPACITY_BYTES;
    const uint8_t *zero = static_cast<const uint8_t *>(memchr(rest, 0, restSize));
    size_t formatSize = zero == nullptr ? restSize : static_cast<size_t>(zero - rest);
    const uint8_t *in = zero == nullptr ? rest + restSize : zero + 1;
    size_t inSize = static_cast<size_t>(rest + restSize - in);
    if (formatSize >= MAX_TEXT || inSize >= MAX_TEXT) {
        return 0;
    }

    static int locale = -1;
    int wanted = (flags >> 1) & 1;
    if (wanted != locale) {
        setlocale(LC_ALL, wanted ? "C.UTF-8" : "C");
        locale = wanted;
    }

    if (flags & 1) {
        std::vector<wchar_t> format;
        std::vector<wchar_t> input;
        for (size_t i = 0; i < formatSize; ++i) {
            format.push_back(WideOf(rest[i]));
        }
        for (size_t i = 0; i < inSize; ++i) {
            if (in[i] != 0) {
                input.push_back(WideOf(in[i]));
            }
        }
        format.push_back(0);
        input.push_back(0);
        RunOne(format, input, caps, false);
    } else {
        std::vector<char> format(rest, rest + formatSize);
        std::vector<char> input;
        for (size_t i = 0; i < inSize; ++i) {
            if (in[i] != 0) {
                input.push_back(static_cast<char>(in[i]));
            }
        }
        format.push_back(0);
        input.push_back(0);
        RunOne(format, input, caps, (flags & 4) != 0);
    }
    return 0;
}
