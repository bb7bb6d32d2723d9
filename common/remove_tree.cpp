#include "common/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace quorvantis {
namespace {

// O_NOFOLLOW: a link in place of a directory fails to open and is removed as
// an entry instead. O_DIRECTORY refuses anything else before it is opened.
constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

struct Entry {
    std::string name;
    bool maybeDirectory; // listed as one, or listed without a type
};

// One directory on the way down: who it is, what it held, how far it got.
// Holding the names lets the walk close the directory while below it.
struct Level {
    dev_t device;
    ino_t inode;
    std::vector<Entry> entries;
    size_t next;
};

bool IsDotOrDotDot(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Adds the directory open as dir, with its listing; a directory that cannot
// be listed is added empty, and is then left in place. False when it cannot
// even be identified.
bool Enter(int dir, std::vector<Level> &levels)
{
    struct stat info {};
    if (fstat(dir, &info) != 0) {
        return false;
    }
    Level level {info.st_dev, info.st_ino, {}, 0};
    // fdopendir takes the descriptor it is given: it gets a duplicate.
    const int listingFd = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (DIR *listing = listingFd >= 0 ? fdopendir(listingFd) : nullptr) {
        while (const dirent *entry = readdir(listing)) {
            if (!IsDotOrDotDot(entry->d_name)) {
                level.entries.push_back({entry->d_name, entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN});
            }
        }
        closedir(listing);
    } else if (listingFd >= 0) {
        close(listingFd);
    }
    levels.push_back(std::move(level));
    return true;
}

// The parent of the directory open as dir, when it is still the directory
// the walk came down from; invalid when the tree was moved meanwhile.
UniqueFd OpenParent(int dir, const Level &parent)
{
    UniqueFd up(openat(dir, "..", DIRECTORY_FLAGS));
    struct stat info {};
    if (!up.IsValid() || fstat(up.Get(), &info) != 0 || info.st_dev != parent.device ||
        info.st_ino != parent.inode) {
        return UniqueFd();
    }
    return up;
}

} // namespace

int RemoveTreeBelow(UniqueFd top)
{
    std::vector<Level> levels;
    UniqueFd current = std::move(top);
    int firstError = 0;
    const auto failed = [&firstError](int error) {
        if (firstError == 0) {
            firstError = error;
        }
    };
    if (!Enter(current.Get(), levels)) {
        return errno;
    }
    while (true) {
        Level &level = levels.back();
        if (level.next == level.entries.size()) {
            if (levels.size() == 1) {
                return firstError;
            }
            // A tree moved meanwhile is left; the caller's removal of the
            // top then tells what stays.
            UniqueFd parent = OpenParent(current.Get(), levels[levels.size() - 2]);
            if (!parent.IsValid()) {
                return firstError;
            }
            levels.pop_back();
            current = std::move(parent);
            Level &up = levels.back();
            if (unlinkat(current.Get(), up.entries[up.next].name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
                failed(errno);
            }
            ++up.next;
            continue;
        }
        Entry &entry = level.entries[level.next];
        int openError = 0;
        if (entry.maybeDirectory) {
            UniqueFd child(openat(current.Get(), entry.name.c_str(), DIRECTORY_FLAGS));
            if (child.IsValid()) {
                // The parent closes: a few descriptors at any depth.
                current = std::move(child);
                if (!Enter(current.Get(), levels)) {
                    failed(errno);
                    return firstError;
                }
                continue;
            }
            openError = errno;
        }
        // The entry itself, a link included; one that became a directory
        // since the listing is walked instead.
        if (unlinkat(current.Get(), entry.name.c_str(), 0) != 0) {
            const int error = errno;
            if (error == EISDIR && !entry.maybeDirectory) {
                entry.maybeDirectory = true;
                continue;
            }
            if (error != ENOENT) {
                // A directory that would not open tells why it stays.
                failed(error == EISDIR && openError != 0 ? openError : error);
            }
        }
        ++level.next;
    }
}

} // namespace quorvantis
