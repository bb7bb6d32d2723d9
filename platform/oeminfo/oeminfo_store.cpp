#include "oeminfo_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/device_root.h"
#include "common/unique_fd.h"
#include "shared/write_all.h"

namespace qvoeminfo {
namespace {

// Where an item lives: a file in a store directory, or the process store.
struct Location {
    bool inProcess = false;
    std::string dir;  // host path of the store directory
    std::string path; // host path of the item's file
};

// Whether an item is read, or written: only reads see an overlay's copy.
enum class Use { Read, Write };

// False when the device image's links loop: there is no store to use then.
bool Locate(const std::string &item, Use use, Location &where)
{
    const char *dir = getenv("QUORVANTIS_OEMINFO");
    if (dir != nullptr && *dir != '\0') {
        where.dir = dir;
        where.path = where.dir + "/" + item;
        return true;
    }
    const char *root = getenv("QUORVANTIS_ROOT");
    if (root == nullptr || *root == '\0') {
        where.inProcess = true;
        return true;
    }
    // Links of the image resolve inside it; the item's own link too, so that
    // a write replaces the file the link names.
    const std::string devicePath = "/data/oeminfo/" + item;
    where.path = use == Use::Read ? quorvantis::HostPath(devicePath) : quorvantis::HostWritePath(devicePath);
    const size_t slash = where.path.rfind('/');
    if (where.path.empty() || slash == std::string::npos) {
        return false;
    }
    where.dir = where.path.substr(0, slash);
    return true;
}

int Failure()
{
    return errno != 0 ? -errno : -EIO;
}

// A store directory must exist: the service never creates one.
int CheckStoreDir(const std::string &dir)
{
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0) {
        return Failure();
    }
    return S_ISDIR(info.st_mode) ? 0 : -ENOTDIR;
}

int ReadFile(const Location &where, std::vector<uint8_t> &bytes)
{
    if (int result = CheckStoreDir(where.dir); result != 0) {
        return result;
    }
    // No link is followed and nothing blocks on a FIFO: what is not a
    // regular file fails below.
    quorvantis::UniqueFd fd(open(where.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.Get() < 0) {
        return errno == ENOENT ? 0 : Failure();
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) {
        return Failure();
    }
    if (!S_ISREG(info.st_mode)) {
        return -EINVAL;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Failure();
        }
        if (n == 0) {
            break; // a short item: the rest stays zero
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

int SyncDir(const std::string &dir)
{
    quorvantis::UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || fsync(fd.Get()) != 0) {
        return Failure();
    }
    return 0;
}

// Written beside the item, flushed, then renamed over it: a crash at any
// moment leaves the old item or the new one, whole. Concurrent writers each
// have their own temporary file, so the last rename wins whole.
int WriteFile(const Location &where, const uint8_t *buf, size_t size)
{
    if (int result = CheckStoreDir(where.dir); result != 0) {
        return result;
    }
    struct stat info {};
    if (lstat(where.path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return -EINVAL;
        }
    } else if (errno != ENOENT) {
        return Failure();
    }
    std::string temp = where.dir + "/." + where.path.substr(where.dir.size() + 1) + ".tmp-XXXXXX";
    quorvantis::UniqueFd fd(mkostemp(&temp[0], O_CLOEXEC));
    if (fd.Get() < 0) {
        return Failure();
    }
    errno = 0;
    bool ok = fchmod(fd.Get(), 0644) == 0 && qvplatform::WriteAll(fd.Get(), buf, size) && fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && rename(temp.c_str(), where.path.c_str()) == 0;
    if (!ok) {
        const int result = Failure();
        unlink(temp.c_str());
        return result;
    }
    return SyncDir(where.dir);
}

int ReadFromProcess(const std::string &item, std::vector<uint8_t> &bytes)
{
    ProcessStore &store = TheProcessStore();
    std::lock_guard<std::mutex> hold(store.lock);
    auto found = store.items.find(item);
    if (found != store.items.end()) {
        const std::vector<uint8_t> &stored = found->second;
        memcpy(bytes.data(), stored.data(), stored.size() < bytes.size() ? stored.size() : bytes.size());
    }
    return 0;
}

int WriteToProcess(const std::string &item, const uint8_t *buf, size_t size)
{
    ProcessStore &store = TheProcessStore();
    std::lock_guard<std::mutex> hold(store.lock);
    store.items[item].assign(buf, buf + size);
    return 0;
}

} // namespace

std::string ItemName(int32_t id)
{
    return std::to_string(id) + ".bin";
}

std::string ItemName(int32_t id, int32_t subId)
{
    return std::to_string(id) + "-" + std::to_string(subId) + ".bin";
}

int ReadItem(const std::string &item, int32_t size, uint8_t *buf)
{
    if (buf == nullptr || size <= 0) {
        return -EINVAL;
    }
    Location where;
    if (!Locate(item, Use::Read, where)) {
        return -ELOOP;
    }
    // Read aside first, so that a failed read leaves the caller's buffer as it was.
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    const int result = where.inProcess ? ReadFromProcess(item, bytes) : ReadFile(where, bytes);
    if (result == 0) {
        memcpy(buf, bytes.data(), bytes.size());
    }
    return result;
}

int WriteItem(const std::string &item, int32_t size, const uint8_t *buf)
{
    if (buf == nullptr || size <= 0) {
        return -EINVAL;
    }
    Location where;
    if (!Locate(item, Use::Write, where)) {
        return -ELOOP;
    }
    const size_t length = static_cast<size_t>(size);
    return where.inProcess ? WriteToProcess(item, buf, length) : WriteFile(where, buf, length);
}

} // namespace qvoeminfo
