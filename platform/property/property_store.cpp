#include "property.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/device_root.h"
#include "common/unique_fd.h"
#include "shared/read_all.h"
#include "shared/write_all.h"

namespace {

constexpr const char *STORE_DEVICE_PATH = "/data/properties";

// Whether the store is looked up for reading or replaced.
enum class Use { Read, Write };

// The store's file, or empty for the store private to the process. The image's
// store is found as the library finds its files, links resolved inside the
// image, and for reading an overlay's copy first; false when the links loop,
// and then there is no store to use.
bool StorePath(Use use, std::string &path)
{
    const char *file = getenv("QUORVANTIS_PROPERTIES");
    if (file != nullptr && *file != '\0') {
        path = file;
        return true;
    }
    const char *root = getenv("QUORVANTIS_ROOT");
    if (root != nullptr && *root != '\0') {
        path = use == Use::Read ? quorvantis::HostPath(STORE_DEVICE_PATH) : quorvantis::HostWritePath(STORE_DEVICE_PATH);
        return !path.empty();
    }
    path.clear();
    return true;
}

std::mutex g_memoryLock;
std::map<std::string, std::string> &MemoryStore()
{
    static std::map<std::string, std::string> store;
    return store;
}

// A key must read back from its line: a leading '#' would make it a comment,
// and blanks at its ends are trimmed when the line is read.
bool IsValidKey(const char *key)
{
    if (key == nullptr || *key == '\0' || *key == '#' || strpbrk(key, "=\r\n") != nullptr) {
        return false;
    }
    const char last = key[strlen(key) - 1];
    return *key != ' ' && *key != '\t' && last != ' ' && last != '\t';
}

bool IsValidValue(const char *value)
{
    return value != nullptr && strlen(value) <= PROP_VALUE_MAX && strpbrk(value, "\r\n") == nullptr;
}

// Returns the key of a "key=value" line, or false for comments and other lines.
bool SplitLine(const std::string &line, std::string &key, std::string &value)
{
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
        return false;
    }
    size_t eq = line.find('=', start);
    if (eq == std::string::npos) {
        return false;
    }
    key = line.substr(start, eq - start);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
        key.pop_back();
    }
    value = line.substr(eq + 1);
    if (!value.empty() && value.back() == '\r') {
        value.pop_back();
    }
    return !key.empty();
}

// The store's whole text; false when it cannot be opened (errno tells why)
// or read. Whatever is there but is not a regular file (a FIFO, a directory,
// a device) is no store, and fails with EINVAL: it is never waited on or read.
bool ReadStore(const std::string &path, std::string &text)
{
    quorvantis::UniqueFd fd(qvplatform::OpenForReading(path.c_str(), O_NONBLOCK));
    if (!fd.IsValid()) {
        return false;
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    return qvplatform::ReadAll(fd.Get(), text);
}

bool LookUp(const std::string &path, const char *key, std::string &value)
{
    if (path.empty()) {
        std::lock_guard<std::mutex> hold(g_memoryLock);
        auto found = MemoryStore().find(key);
        if (found == MemoryStore().end()) {
            return false;
        }
        value = found->second;
        return true;
    }
    std::string text;
    if (!ReadStore(path, text)) {
        return false;
    }
    std::istringstream in(text);
    std::string line;
    std::string k;
    std::string v;
    bool found = false;
    while (std::getline(in, line)) {
        if (SplitLine(line, k, v) && k == key) {
            value = v; // the last assignment wins, as in a build.prop
            found = true;
        }
    }
    return found;
}

// The store's new text with key set to value. False when a store that exists
// cannot be read, or is not a regular file: rewriting it from nothing would
// drop every other property, or replace what is not a store.
bool ReplaceInStore(const std::string &path, const std::string &key, const std::string &value, std::string &text)
{
    std::string current;
    if (!ReadStore(path, current) && errno != ENOENT) {
        return false;
    }
    std::istringstream in(current);
    std::string line;
    std::string k;
    std::string v;
    bool replaced = false;
    while (std::getline(in, line)) {
        if (SplitLine(line, k, v) && k == key) {
            if (replaced) {
                continue;
            }
            line = key + "=" + value;
            replaced = true;
        }
        text += line + "\n";
    }
    if (!replaced) {
        text += key + "=" + value + "\n";
    }
    return true;
}

// Rewrites the file under an exclusive lock on a companion lock file; the new
// contents go to a temporary file that replaces the store in one rename.
bool StoreInFile(const std::string &path, const std::string &key, const std::string &value)
{
    // Neither the lock nor the temporary file follows a link left in their
    // place: that could lead a write out of the image.
    const std::string lockPath = path + ".lock";
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (lockFd < 0) {
        return false;
    }
    while (flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(lockFd);
            return false;
        }
    }

    std::string text;
    const std::string tempPath = path + ".tmp." + std::to_string(getpid());
    bool ok = false;
    int fd = ReplaceInStore(path, key, value, text)
                 ? open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644)
                 : -1;
    if (fd >= 0) {
        ok = qvplatform::WriteAll(fd, text) && fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        ok = ok && rename(tempPath.c_str(), path.c_str()) == 0;
        if (!ok) {
            unlink(tempPath.c_str());
        }
    }
    flock(lockFd, LOCK_UN);
    close(lockFd);
    return ok;
}

} // namespace

int property_get(const char *key, char *value, const char *default_value)
{
    if (value == nullptr) {
        return -1;
    }
    std::string found;
    std::string path;
    if (key == nullptr || !StorePath(Use::Read, path) || !LookUp(path, key, found)) {
        found = default_value != nullptr ? default_value : "";
    }
    size_t length = found.size() > PROP_VALUE_MAX ? PROP_VALUE_MAX : found.size();
    memcpy(value, found.data(), length);
    value[length] = '\0';
    return static_cast<int>(length);
}

int property_set(const char *key, const char *value)
{
    if (!IsValidKey(key) || !IsValidValue(value)) {
        return -1;
    }
    std::string path;
    if (!StorePath(Use::Write, path)) {
        return -1;
    }
    if (path.empty()) {
        std::lock_guard<std::mutex> hold(g_memoryLock);
        MemoryStore()[key] = value;
        return 0;
    }
    return StoreInFile(path, key, value) ? 0 : -1;
}
