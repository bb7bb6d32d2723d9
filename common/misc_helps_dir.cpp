#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/cust_log_macros.h"
#include "common/device_root.h"
#include "common/misc_helps.h"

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

} // namespace

bool MiscHelps::CreateDir(const std::string &directory)
{
    struct stat info {};
    if (stat(quorvantis::HostPath(directory).c_str(), &info) == 0) {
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
    if (access(quorvantis::HostPath(directory).c_str(), F_OK) != 0) {
        CUST_LOG_ERROR("access %{public}s fail", directory.c_str());
        return false;
    }
    DirHandle listing = OpenListing(directory);
    if (listing == nullptr) {
        return false;
    }
    while (const dirent *entry = readdir(listing.get())) {
        if (IsDotOrDotDot(entry->d_name)) {
            continue;
        }
        const std::string path = directory + "/" + entry->d_name;
        if (entry->d_type == DT_DIR) {
            DeleteDir(path);
        } else {
            // The entry itself: a link goes, its target stays.
            remove(quorvantis::HostEntryPath(path).c_str());
        }
    }
    listing.reset();
    rmdir(quorvantis::HostEntryPath(directory).c_str());
    return true;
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
