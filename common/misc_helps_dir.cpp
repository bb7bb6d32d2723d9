#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "common/cust_log_macros.h"
#include "common/device_root.h"
#include "common/misc_helps.h"
#include "common/remove_tree.h"
#include "common/unique_fd.h"

namespace {

constexpr mode_t CREATED_DIR_MODE = 0770;

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Listing a directory follows links, as opendir does on the device.
DirHandle OpenListing(const std::string &directory)
{
    return DirHandle(opendir(quorvantis::HostPath(directory).c_str()));
}

bool IsDotOrDotDot(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// A path ending in "/" would have the system follow a link there.
std::string WithoutTrailingSlashes(const std::string &path)
{
    const size_t end = path.find_last_not_of('/');
    return end == std::string::npos ? path : path.substr(0, end + 1);
}

bool EntryIsGone(const std::string &entry)
{
    struct stat info {};
    return lstat(entry.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

bool MiscHelps::CreateDir(const std::string &directory)
{
    struct stat info {};
    if (stat(quorvantis::HostWritePath(directory).c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const int statError = errno;
    CUST_LOG_INFO("dir %{public}s is not exist to create now", directory.c_str());
    if (statError != ENOENT && statError != ENOTDIR) {
        return false;
    }
    // mkdir creates the entry itself: a dangling link there stays a link (EEXIST).
    if (mkdir(quorvantis::HostEntryPath(directory).c_str(), CREATED_DIR_MODE) == 0) {
        return true;
    }
    const int mkdirError = errno;
    CUST_LOG_ERROR("create dir %{public}s failed: %{public}s\n", directory.c_str(), std::strerror(mkdirError));
    return false;
}

bool MiscHelps::DeleteDir(const std::string &directory)
{
    // The entry itself, not what a link there leads to.
    const std::string path = WithoutTrailingSlashes(directory);
    const std::string entry = quorvantis::HostEntryPath(path);
    struct stat info {};
    if (lstat(entry.c_str(), &info) != 0) {
        const int absent = errno;
        CUST_LOG_ERROR("access %{public}s fail", directory.c_str());
        errno = absent;
        return false;
    }
    // As rmdir refuses them: "." or ".." would name a directory through the
    // path before it, a link included.
    const std::string last = path.substr(path.rfind('/') + 1);
    if (last == "." || last == "..") {
        errno = EINVAL;
        return false;
    }
    // errno is left as the first removal that failed, in walk order.
    int firstError = 0;
    quorvantis::UniqueFd top(open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (top.IsValid()) {
        firstError = quorvantis::RemoveTreeBelow(std::move(top));
        if (rmdir(entry.c_str()) != 0 && firstError == 0) {
            firstError = errno;
        }
    } else {
        firstError = errno;
        if (lstat(entry.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            // A link given goes itself; its target stays.
            firstError = unlink(entry.c_str()) == 0 ? 0 : errno;
        }
    }
    // Whatever could not be removed on the way, the path tells.
    if (EntryIsGone(entry)) {
        return true;
    }
    if (firstError != 0) {
        errno = firstError;
    }
    return false;
}

void MiscHelps::GetSubDir(const std::string &directory, const std::string &prefix, std::list<std::string> &subDirs)
{
    DirHandle listing = OpenListing(directory);
    if (listing == nullptr) {
        CUST_LOG_ERROR("open %{public}s fail", directory.c_str());
        return;
    }
    // The prefix counts up to its first zero byte, as a C string would.
    const size_t prefixLength = std::strlen(prefix.c_str());
    while (const dirent *entry = readdir(listing.get())) {
        if (IsDotOrDotDot(entry->d_name) || entry->d_type != DT_DIR ||
            std::strncmp(entry->d_name, prefix.c_str(), prefixLength) != 0) {
            continue;
        }
        subDirs.push_back(directory + entry->d_name);
    }
    listing.reset();
    subDirs.sort(); // stable; std::string compares byte-wise as unsigned char
}
