/*
 * Wraps the platform's property calls, tests whether a readable file or directory exists, and
 * splits or classifies strings. The property and file helpers report failure through their bool
 * result. File checks go through the device-path mapping first, so the system calls get a host
 * path while the messages keep the device path. The string helpers work on their arguments alone.
 */
#include "common/misc_helps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "common/cust_log_macros.h"
#include "common/device_root.h"

// The system-property service (libproperty.z.so), as the library calls it: a
// value buffer of PROPERTY_VALUE_SIZE bytes, the length copied as the result.
extern "C" int property_get(const char *key, char *value, const char *defaultValue);
extern "C" int property_set(const char *key, const char *value);

namespace {
constexpr size_t PROPERTY_VALUE_SIZE = 93;
} // namespace

bool MiscHelps::PropertyGetValue(const std::string &key, std::string &value, const std::string &defaultValue)
{
    char buffer[PROPERTY_VALUE_SIZE] = {};
    // A null default leaves the fallback to the code below, so a positive length can only mean
    // that the property itself has a value.
    if (property_get(key.c_str(), buffer, nullptr) > 0) {
        value = buffer;
        return true;
    }
    if (!defaultValue.empty()) {
        value = defaultValue;
    }
    return false;
}

bool MiscHelps::PropertySetValue(const std::string &key, const std::string &value)
{
    if (property_set(key.c_str(), value.c_str()) < 0) {
        return false;
    }
    CUST_LOG_INFO("set property %{public}s=%{public}s\n", key.c_str(), value.c_str());
    return true;
}

bool MiscHelps::IsFileExist(const std::string &path, bool isDir)
{
    std::string resolved;
    std::string host;
    if (!quorvantis::ResolveBoundedPath(path, resolved, host)) {
        CUST_LOG_DEBUG("file path %{public}s is invalid\n", path.c_str());
        return false;
    }
    struct stat info {};
    // access tests readability only and accepts any file type, so stat must then tell a directory
    // from a regular file; devices, sockets and pipes fail both forms.
    if (access(host.c_str(), R_OK) != 0 || stat(host.c_str(), &info) != 0 ||
        (isDir ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))) {
        CUST_LOG_DEBUG("file %{public}s is not exist\n", resolved.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> MiscHelps::SplitString(const std::string &text, const std::string &separator)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t position = 0;
    while (position < text.size()) {
        size_t match = text.find(separator, position);
        if (match == std::string::npos) {
            pieces.push_back(text.substr(position));
            break;
        }
        // Two adjacent separators, or one at the start, give match == position and no piece:
        // "a,,b," split at "," yields "a" and "b".
        if (match > position) {
            pieces.push_back(text.substr(position, match - position));
        }
        position = match + separator.size();
    }
    return pieces;
}

bool MiscHelps::IsHexNumerString(const std::string &text)
{
    // The length test rejects a bare "0x", for which all_of would be true on an empty range;
    // "0X1F" fails on its capital X. Taking unsigned char keeps isxdigit defined for bytes above
    // 127.
    return text.size() >= 3 && text.compare(0, 2, "0x") == 0 &&
           std::all_of(text.begin() + 2, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool MiscHelps::IsDecNumerString(const std::string &text)
{
    // all_of holds for an empty range, hence the separate empty test; a sign or a space makes the
    // result false.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}
