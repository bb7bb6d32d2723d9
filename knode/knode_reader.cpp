#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bounded/bounded.h"
#include "common/cust_log_macros.h"
#include "knode/knode.h"

namespace {

constexpr size_t RAW_TEXT_SIZE = 128;

// One read(2), repeated only when a signal interrupted it before any byte came.
ssize_t ReadOnce(int fd, void *buffer, size_t size)
{
    ssize_t got;
    do {
        got = read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

KnodeReader::KnodeReader(const std::string path) : Knode(path, O_RDONLY) {}

int KnodeReader::ReadRawStr(std::string &str)
{
    if (!IsOpen()) {
        return -ENODEV;
    }
    char buffer[RAW_TEXT_SIZE] = {};
    // One byte short of the buffer: the last one is the terminator, and a
    // byte read into it would be consumed from the node yet never returned.
    ssize_t got = ReadOnce(fd.Get(), buffer, sizeof(buffer) - 1);
    if (got < 0) {
        CUST_LOG_ERROR("read file %{public}s len %{public}d failed, error is %{public}s", path.c_str(),
                       static_cast<int>(got), strerror(errno));
        return -1;
    }
    buffer[RAW_TEXT_SIZE - 1] = '\0';
    str = buffer;
    return 0;
}

// Defined here and instantiated below: the library's log entries are not
// exported, so callers use the instances the library provides.
template <typename T>
int KnodeReader::Read(T &value)
{
    if (!IsOpen()) {
        return -1;
    }
    // A short read leaves errno as it was; clear it so the message does not
    // blame an unrelated earlier failure.
    errno = 0;
    ssize_t got = ReadOnce(fd.Get(), &value, sizeof(T));
    if (got == static_cast<ssize_t>(sizeof(T))) {
        return 0;
    }
    const int error = errno;
    (void)memset_s(&value, sizeof(T), 0, sizeof(T));
    CUST_LOG_ERROR("read file %s len %d failed, error is %s", path.c_str(), static_cast<int>(got), strerror(error));
    return -1;
}

// Four device-tree cells: the board identifier.
template int KnodeReader::Read<unsigned int[4]>(unsigned int (&value)[4]);
