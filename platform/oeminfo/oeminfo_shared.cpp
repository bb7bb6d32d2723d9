// Host stand-in for liboeminfo_shared.so: the read of the OEM-information
// service. One file per item, <store>/<id>.bin, in the directory named by
// QUORVANTIS_OEMINFO, else data/oeminfo inside QUORVANTIS_ROOT. An item never
// written reads as zeros, as on a fresh OEM area, and so does every item when
// neither variable is set.
#include "oeminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/device_root.h"
#include "common/unique_fd.h"

namespace {

constexpr int FAILED = -1;

// The store directory; false when neither variable names one. An image
// whose links loop yields an empty directory, which fails every read.
bool StoreDir(std::string &dir)
{
    const char *store = getenv("QUORVANTIS_OEMINFO");
    if (store != nullptr && *store != '\0') {
        dir = store;
        return true;
    }
    const char *root = getenv("QUORVANTIS_ROOT");
    if (root != nullptr && *root != '\0') {
        dir = quorvantis::HostPath("/data/oeminfo");
        return true;
    }
    return false;
}

bool IsDirectory(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads up to size bytes; false on an I/O error.
bool ReadUpTo(int fd, uint8_t *buf, size_t size, size_t &done)
{
    done = 0;
    while (done < size) {
        ssize_t got = read(fd, buf + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

extern "C" int rmt_oeminfo_read(int32_t id, int32_t size, uint8_t *buf)
{
    if (buf == nullptr || size <= 0) {
        return FAILED;
    }
    const size_t count = static_cast<size_t>(size);
    std::string dir;
    if (!StoreDir(dir)) {
        memset(buf, 0, count);
        return 0;
    }
    if (dir.empty() || !IsDirectory(dir)) {
        return FAILED;
    }
    const std::string item = dir + "/" + std::to_string(id) + ".bin";
    struct stat info {};
    if (stat(item.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return FAILED;
        }
        memset(buf, 0, count);
        return 0;
    }
    if (!S_ISREG(info.st_mode)) {
        return FAILED;
    }
    quorvantis::UniqueFd fd(open(item.c_str(), O_RDONLY | O_CLOEXEC));
    size_t done = 0;
    if (!fd.IsValid() || !ReadUpTo(fd.Get(), buf, count, done)) {
        return FAILED;
    }
    memset(buf + done, 0, count - done);
    return 0;
}
