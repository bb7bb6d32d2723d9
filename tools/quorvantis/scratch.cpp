/*
 * Makes and clears the run's scratch directories and moves whole files through raw descriptors.
 * MakeScratchDir creates the new directory first and then sweeps the same base for leftovers of
 * dead processes, which RemoveTree deletes from the bottom up. The sweep recognises them by the
 * name the maker builds, so prefix, process id and dot must stay in step in both. The file helpers
 * report a failure through errno.
 */
#include "tools/quorvantis/scratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qvtool {

namespace {

constexpr const char *PREFIX = "quorvantis-run.";

// Scratch directories of runs that were killed: a run removes its own when it
// ends, and its name carries its process id.
void RemoveStaleScratch(const std::string &base)
{
    DIR *entries = opendir(base.c_str());
    if (entries == nullptr) {
        return;
    }
    const size_t prefix = strlen(PREFIX);
    while (const dirent *entry = readdir(entries)) {
        const std::string name = entry->d_name;
        // The search begins past the prefix, so the dot found is the one that ends the process id:
        // quorvantis-run.412.aB3xYz gives 412. A name shorter than the prefix has none and is
        // skipped.
        const size_t dot = name.find('.', prefix);
        if (name.compare(0, prefix, PREFIX) != 0 || dot == std::string::npos) {
            continue;
        }
        const std::string dir = base + "/" + name;
        struct stat info {};
        const long pid = strtol(name.c_str() + prefix, nullptr, 10);
        // Signal 0 only asks whether the process exists. ESRCH says it does not, whereas EPERM
        // would mean it lives under another user. lstat keeps a symbolic link from passing as a
        // directory.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && lstat(dir.c_str(), &info) == 0 &&
            S_ISDIR(info.st_mode) && info.st_uid == getuid()) {
            RemoveTree(dir);
        }
    }
    closedir(entries);
}

} // namespace

bool MakeScratchDir(const std::string &tmpDir, std::string &dir)
{
    // The library's load-time publication flushes the store it writes to
    // disk; on a memory file system that costs nothing, which is most of
    // what a run of variants takes.
    const std::vector<std::string> bases =
        tmpDir.empty() ? std::vector<std::string> {"/dev/shm", "/tmp"} : std::vector<std::string> {tmpDir};
    for (const std::string &base : bases) {
        std::string pattern = base + "/" + PREFIX + std::to_string(getpid()) + ".XXXXXX";
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer. When
        // it fails, the next base is tried.
        if (mkdtemp(&pattern[0]) != nullptr) {
            dir = pattern;
            RemoveStaleScratch(base);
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
    // A failed open leaves contents as it was; a failed read may leave part of the file in it.
    contents.clear();
    char block[4096];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof(block));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // close may change errno, which the caller reads after a failure.
            const int saved = errno;
            close(fd);
            errno = saved;
            return got == 0;
        }
        contents.append(block, static_cast<size_t>(got));
    }
}

bool WriteNewFile(const std::string &path, const std::string &contents)
{
    // O_EXCL makes an existing file or link an error instead of writing into it.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t put = write(fd, contents.data() + done, contents.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            const int saved = errno;
            close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    // Some file systems report a write error only at close, so its result counts.
    return close(fd) == 0;
}

bool CopyFile(const std::string &from, const std::string &to)
{
    std::string contents;
    return ReadWholeFile(from, contents) && WriteNewFile(to, contents);
}

namespace {

int RemoveEntry(const char *path, const struct stat *, int type, struct FTW *)
{
    if (type == FTW_DP) {
        rmdir(path);
    } else {
        unlink(path);
    }
    // Zero keeps the walk going, so one entry that cannot be removed does not stop the rest.
    return 0;
}

} // namespace

void RemoveTree(const std::string &dir)
{
    constexpr int OPEN_DIRS = 16;
    // FTW_DEPTH visits a directory after its contents, as rmdir needs it empty.
    nftw(dir.c_str(), RemoveEntry, OPEN_DIRS, FTW_DEPTH | FTW_PHYS);
}

} // namespace qvtool
