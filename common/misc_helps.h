#ifndef QUORVANTIS_COMMON_MISC_HELPS_H
#define QUORVANTIS_COMMON_MISC_HELPS_H

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "api.h"

// Stateless helpers for properties, files, strings, directories and time stamps.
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

    // Creates the last component of directory (mode 0770; parents must exist).
    // True when directory is a directory afterwards.
    static bool CreateDir(const std::string &directory);
    // Removes directory and everything below it; links, the one given
    // included, are removed themselves and never followed. True when the
    // path no longer exists afterwards.
    static bool DeleteDir(const std::string &directory);
    // Appends directory + name for every subdirectory whose name begins with
    // prefix (every one when prefix is empty), then sorts the whole list
    // byte-wise, earlier elements included. directory keeps its own "/": none
    // is inserted. When directory cannot be listed, the list stays as it was.
    static void GetSubDir(const std::string &directory, const std::string &prefix, std::list<std::string> &subDirs);
    // Local date and time as "YYYY-MM-DD-hh-mm-ss"; "1900-01-01-00-00-00" when
    // the time cannot be converted. Safe to call from several threads.
    static std::string GetStrTime();
    // Microseconds of wall-clock time since the epoch, or gettimeofday's
    // negative result.
    static int64_t GetCurrentTimeUs();
    // Nanoseconds of a clock: 0 realtime, 1 monotonic, 2 process CPU time,
    // 3 thread CPU time, 4 boot time; any other type reads the monotonic clock.
    static uint64_t GetSystemTimeNs(int clockType);
};

#endif
