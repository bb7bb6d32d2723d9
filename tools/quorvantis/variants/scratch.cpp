#include "tools/quorvantis/variants/scratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "common/remove_tree.h"
#include "common/unique_fd.h"
#include "platform/shared/read_all.h"
#include "platform/shared/write_all.h"

namespace qvtool {

namespace {

constexpr const char *PREFIX = "quorvantis-run.";
constexpr const char *LOCK = "lock";
constexpr const char *NEW_LOCK = "lock.new";
constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Removes the entry name of the directory open as base, and what lies below
// it, following no link.
void RemoveEntryTree(int base, const char *name)
{
    quorvantis::UniqueFd top(openat(base, name, DIRECTORY_FLAGS));
    if (top.IsValid()) {
        quorvantis::RemoveTreeBelow(std::move(top));
    }
    (void)unlinkat(base, name, AT_REMOVEDIR);
}

// Scratch directories of runs that ended without removing theirs (killed):
// a run holds the lock of its own for as long as it, or a child of it,
// lives, in whatever process namespace. A directory without a lock is left:
// it may be one whose run is only making it.
void RemoveStaleScratch(const std::string &base)
{
    quorvantis::UniqueFd baseFd(open(base.c_str(), DIRECTORY_FLAGS));
    const int listingFd = baseFd.IsValid() ? fcntl(baseFd.Get(), F_DUPFD_CLOEXEC, 0) : -1;
    DIR *entries = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
    if (entries == nullptr) {
        if (listingFd >= 0) {
            close(listingFd);
        }
        return;
    }
    std::vector<std::string> stale;
    while (const dirent *entry = readdir(entries)) {
        if (strncmp(entry->d_name, PREFIX, strlen(PREFIX)) != 0) {
            continue;
        }
        quorvantis::UniqueFd dir(openat(baseFd.Get(), entry->d_name, DIRECTORY_FLAGS));
        struct stat info {};
        if (!dir.IsValid() || fstat(dir.Get(), &info) != 0 || info.st_uid != getuid()) {
            continue;
        }
        quorvantis::UniqueFd lock(openat(dir.Get(), LOCK, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (lock.IsValid() && flock(lock.Get(), LOCK_EX | LOCK_NB) == 0) {
            stale.push_back(entry->d_name);
        }
    }
    closedir(entries);
    for (const std::string &name : stale) {
        RemoveEntryTree(baseFd.Get(), name.c_str());
    }
}

// The lock of a fresh scratch directory, taken before it gets its name, so
// that no sweep can take it first. It stays open across the restart, and
// children inherit it: the lock is free only when the whole run is gone.
bool TakeScratchLock(const std::string &dir)
{
    const std::string fresh = dir + "/" + NEW_LOCK;
    const int fd = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    if (flock(fd, LOCK_EX) != 0 || rename(fresh.c_str(), (dir + "/" + LOCK).c_str()) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return false;
    }
    return true;
}

bool MakeScratchDirIn(const std::string &base, std::string &dir)
{
    std::string pattern = base + "/" + PREFIX + std::to_string(getpid()) + ".XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        return false;
    }
    if (!TakeScratchLock(pattern)) {
        const int saved = errno;
        RemoveTree(pattern);
        errno = saved;
        return false;
    }
    dir = pattern;
    RemoveStaleScratch(base);
    return true;
}

} // namespace

bool MakeScratchDir(const std::string &tmpDir, std::string &dir, std::string &note)
{
    // The library's load-time publication flushes the store it writes to
    // disk; on a memory file system that costs nothing, which is most of
    // what a run of variants takes.
    note.clear();
    if (!tmpDir.empty()) {
        if (MakeScratchDirIn(tmpDir, dir)) {
            return true;
        }
        note = "TMPDIR " + tmpDir + " is unusable (" + strerror(errno) + "): the scratch directory goes under ";
    }
    for (const char *base : {"/dev/shm", "/tmp"}) {
        if (MakeScratchDirIn(base, dir)) {
            note += note.empty() ? "" : base;
            return true;
        }
    }
    return false;
}

bool ReadWholeFile(const std::string &path, std::string &contents)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    contents.clear();
    const bool complete = qvplatform::ReadAll(fd, contents);
    const int saved = errno;
    close(fd);
    errno = saved;
    return complete;
}

bool WriteNewFile(const std::string &path, const std::string &contents)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (!qvplatform::WriteAll(fd, contents)) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return false;
    }
    return close(fd) == 0;
}

void RemoveTree(const std::string &dir)
{
    const size_t slash = dir.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    quorvantis::UniqueFd parentFd(open(parent.c_str(), DIRECTORY_FLAGS));
    if (parentFd.IsValid()) {
        RemoveEntryTree(parentFd.Get(), dir.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    }
}

} // namespace qvtool
