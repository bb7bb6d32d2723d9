#include "str_parms.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "hilog.h"

struct StrParms {
    std::map<std::string, std::string> pairs; // ordered: the rendering order
};

namespace {

constexpr int LOG_TYPE_CORE = 3;
constexpr int LOG_LEVEL_INFO = 4;
constexpr unsigned int LOG_DOMAIN = 0xD002500;
constexpr const char *LOG_TAG = "osalbase";

bool IsValidKey(const std::string &key)
{
    return !key.empty() && key.find_first_of("=;") == std::string::npos;
}

bool IsValidValue(const std::string &value)
{
    return value.find(';') == std::string::npos;
}

// False on a pair with an empty key; nothing of such a text is kept.
bool Parse(const char *text, std::map<std::string, std::string> &pairs)
{
    const std::string source = text;
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find(';', start);
        if (end == std::string::npos) {
            end = source.size();
        }
        if (end > start) {
            const std::string pair = source.substr(start, end - start);
            const size_t equals = pair.find('=');
            std::string key = pair.substr(0, equals);
            if (key.empty()) {
                return false;
            }
            pairs[std::move(key)] = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        }
        start = end + 1;
    }
    return true;
}

std::string Render(const StrParms &parms)
{
    std::string text;
    for (const auto &pair : parms.pairs) {
        if (!text.empty()) {
            text += ';';
        }
        text += pair.first + "=" + pair.second;
    }
    return text;
}

const std::string *Find(const StrParms *parms, const char *key)
{
    if (parms == nullptr || key == nullptr) {
        return nullptr;
    }
    auto found = parms->pairs.find(key);
    return found != parms->pairs.end() ? &found->second : nullptr;
}

// Decimal, an optional sign, digits only, within int.
bool ParseInt(const std::string &text, int &out)
{
    size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) {
        return false;
    }
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

void Log(const char *format, const char *first, const char *second)
{
    HiLogPrintDictNew(LOG_TYPE_CORE, LOG_LEVEL_INFO, LOG_DOMAIN, LOG_TAG, 0, 0, format, first, second);
}

} // namespace

StrParms *StrParmsCreateStr(const char *text)
{
    if (text == nullptr) {
        return nullptr;
    }
    try {
        auto *parms = new StrParms;
        if (!Parse(text, parms->pairs)) {
            delete parms;
            return nullptr;
        }
        return parms;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void StrParmsDestroy(StrParms *parms)
{
    delete parms;
}

void StrParmsDel(StrParms *parms, const char *key)
{
    if (parms != nullptr && key != nullptr) {
        try {
            parms->pairs.erase(key);
        } catch (const std::bad_alloc &) {
            // The key's own copy failed; it cannot be present as a longer one.
        }
    }
}

int StrParmsHasKey(const StrParms *parms, const char *key)
{
    try {
        return Find(parms, key) != nullptr ? 1 : 0;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

int StrParmsAddStr(StrParms *parms, const char *key, const char *value)
{
    if (parms == nullptr || key == nullptr || value == nullptr) {
        return -EINVAL;
    }
    try {
        std::string keyText = key;
        std::string valueText = value;
        if (!IsValidKey(keyText) || !IsValidValue(valueText)) {
            return -EINVAL;
        }
        parms->pairs[std::move(keyText)] = std::move(valueText);
        return 0;
    } catch (const std::bad_alloc &) {
        return -ENOMEM;
    }
}

int StrParmsAddInt(StrParms *parms, const char *key, int value)
{
    return StrParmsAddStr(parms, key, std::to_string(value).c_str());
}

int StrParmsGetStr(const StrParms *parms, const char *key, char *value, int len)
{
    if (parms == nullptr || key == nullptr || value == nullptr || len <= 0) {
        return -EINVAL;
    }
    try {
        const std::string *found = Find(parms, key);
        if (found == nullptr) {
            return -ENOENT;
        }
        const size_t copied = found->size() < static_cast<size_t>(len) ? found->size() : static_cast<size_t>(len) - 1;
        std::memcpy(value, found->data(), copied);
        value[copied] = '\0';
        return found->size() < static_cast<size_t>(INT_MAX) ? static_cast<int>(found->size()) : INT_MAX;
    } catch (const std::bad_alloc &) {
        return -ENOMEM;
    }
}

int StrParmsGetInt(const StrParms *parms, const char *key, int *value)
{
    if (parms == nullptr || key == nullptr || value == nullptr) {
        return -EINVAL;
    }
    try {
        const std::string *found = Find(parms, key);
        if (found == nullptr) {
            return -ENOENT;
        }
        return ParseInt(*found, *value) ? 0 : -EINVAL;
    } catch (const std::bad_alloc &) {
        return -ENOMEM;
    }
}

char *StrParmsToStr(const StrParms *parms)
{
    if (parms == nullptr) {
        return nullptr;
    }
    try {
        const std::string text = Render(*parms);
        char *copy = static_cast<char *>(std::malloc(text.size() + 1));
        if (copy != nullptr) {
            std::memcpy(copy, text.c_str(), text.size() + 1);
        }
        return copy;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void StrParmsDump(const StrParms *parms)
{
    if (parms == nullptr) {
        Log("%{public}s: %{public}s", "StrParmsDump", "null set");
        return;
    }
    try {
        const std::string count = "count=" + std::to_string(parms->pairs.size());
        Log("%{public}s: %{public}s", "StrParmsDump", count.c_str());
        for (const auto &pair : parms->pairs) {
            const std::string line = pair.first + "=" + pair.second;
            Log("%{public}s: %{public}s", "StrParmsDump", line.c_str());
        }
    } catch (const std::bad_alloc &) {
        // A dump is best effort.
    }
}
