/**
 * @file misc_helps.h
 * @ingroup cxx_interface
 * @brief Stateless helpers for properties, files, strings, directories and time stamps.
 */
#ifndef QUORVANTIS_COMMON_MISC_HELPS_H
#define QUORVANTIS_COMMON_MISC_HELPS_H

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "api.h"

/**
 * @ingroup cxx_interface
 * @brief Stateless helpers for properties, files, strings, directories and
 *        time stamps.
 *
 * Every member keeps no state and may be called from several threads at
 * once. None throws. errno may change and carries no result in every member.
 * Each call asks the platform afresh: a property helper reads or writes the
 * property once, a file or directory helper queries the file system, a time
 * helper reads the clock.
 */
class QUORVANTIS_API MiscHelps {
public:
    /**
     * @brief True when the property @p key has a non-empty value, which
     *        replaces @p value.
     *
     * Otherwise @p value becomes @p defaultValue, or stays as it was when
     * that is empty, and the result is false. Values are read up to 92 bytes.
     */
    static bool PropertyGetValue(const std::string &key, std::string &value, const std::string &defaultValue);
    /** @brief True when the platform accepted @p value for @p key; false when it refused. */
    static bool PropertySetValue(const std::string &key, const std::string &value);
    /**
     * @brief True when @p path resolves to an existing, readable directory
     *        (@p isDir) or regular file; false otherwise, a path longer than
     *        4096 bytes included.
     */
    static bool IsFileExist(const std::string &path, bool isDir);
    /**
     * @brief Pieces of @p text between occurrences of the whole @p separator;
     *        empty pieces are dropped. An empty separator gives the whole
     *        text, an empty text no piece. Reads nothing.
     */
    static std::vector<std::string> SplitString(const std::string &text, const std::string &separator);
    /** @brief "0x" followed by one or more hexadecimal digits of either case. Reads nothing. */
    static bool IsHexNumerString(const std::string &text);
    /** @brief One or more decimal digits. Reads nothing. */
    static bool IsDecNumerString(const std::string &text);

    /**
     * @brief Creates the last component of @p directory (mode 0770; parents
     *        must exist).
     *
     * True when @p directory is a directory afterwards; false when it is
     * something else, or cannot be created.
     */
    static bool CreateDir(const std::string &directory);
    /**
     * @brief Removes @p directory and everything below it.
     *
     * Links, the one given included, are removed themselves and never
     * followed. True when the path no longer exists afterwards; false when
     * it does not exist to begin with, names neither a directory nor a link,
     * ends in "." or "..", or something in it could not be removed.
     */
    static bool DeleteDir(const std::string &directory);
    /**
     * @brief Appends @p directory + name for every subdirectory whose name
     *        begins with @p prefix (every one when @p prefix is empty), then
     *        sorts the whole list byte-wise, earlier elements included.
     *
     * @p directory keeps its own "/": none is inserted. When @p directory
     * cannot be listed, the list stays as it was, unsorted.
     */
    static void GetSubDir(const std::string &directory, const std::string &prefix, std::list<std::string> &subDirs);
    /**
     * @brief Local date and time as "YYYY-MM-DD-hh-mm-ss";
     *        "1900-01-01-00-00-00" when the time cannot be converted.
     *        Reads the clock and the time zone.
     */
    static std::string GetStrTime();
    /**
     * @brief Microseconds of wall-clock time since the epoch, or
     *        gettimeofday's negative result.
     */
    static int64_t GetCurrentTimeUs();
    /**
     * @brief Nanoseconds of a clock: 0 realtime, 1 monotonic, 2 process CPU
     *        time, 3 thread CPU time, 4 boot time; any other type reads the
     *        monotonic clock. 0 when the clock cannot be read.
     */
    static uint64_t GetSystemTimeNs(int clockType);
};

#endif
