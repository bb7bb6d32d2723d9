#ifndef QUORVANTIS_COMMON_MISC_HELPS_H
#define QUORVANTIS_COMMON_MISC_HELPS_H

#include <string>
#include <vector>

#include "common/api.h"

// Stateless helpers for properties, files and strings.
class QUORVANTIS_API MiscHelps {
public:
    // True when the property has a non-empty value, which replaces value.
    // Otherwise value becomes defaultValue, or stays as it was when that is empty.
    static bool PropertyGetValue(const std::string &key, std::string &value, const std::string &defaultValue);
    // True when the platform accepted the value.
    static bool PropertySetValue(const std::string &key, const std::string &value);
    // True when path resolves to an existing, readable directory (isDir) or regular file.
    static bool IsFileExist(const std::string &path, bool isDir);
    // Pieces of text between occurrences of the whole separator; empty pieces are dropped.
    static std::vector<std::string> SplitString(const std::string &text, const std::string &separator);
    // "0x" followed by one or more hexadecimal digits of either case.
    static bool IsHexNumerString(const std::string &text);
    // One or more decimal digits.
    static bool IsDecNumerString(const std::string &text);
};

#endif
