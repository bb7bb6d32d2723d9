#include "knode/knode.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "common/cust_log_macros.h"
#include "common/device_root.h"

namespace {
#ifdef QUORVANTIS_DEVICE_ROOT
// On the host a node is a file of an image from elsewhere: it is opened
// without blocking, so that a FIFO in its place cannot stall the open, and
// with it every process whose load reads the node. The descriptor then gets
// the object's own flags back.
constexpr int HOST_OPEN_FLAGS = O_NONBLOCK;
#else
// The device opens its nodes with the object's own flags: a driver's open
// may act on O_NONBLOCK.
constexpr int HOST_OPEN_FLAGS = 0;
#endif
} // namespace

Knode::Knode(const std::string path, unsigned int flags) : path(path), flags(flags) {}

Knode::~Knode() = default;

bool Knode::IsOpen()
{
    if (fd.IsValid()) {
        return true;
    }
    std::string resolved;
    std::string host;
    if (!quorvantis::ResolveBoundedPath(path, resolved, host)) {
        CUST_LOG_WARN("file path %{public}s is invalid\n", path.c_str());
        return false;
    }
    int opened;
    do {
        opened = open(host.c_str(), static_cast<int>(flags) | HOST_OPEN_FLAGS | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        CUST_LOG_ERROR("open file %{public}s failed, error is %{public}s\n", path.c_str(), strerror(errno));
        return false;
    }
    fd.Reset(opened);
    if (HOST_OPEN_FLAGS != 0 && (flags & O_NONBLOCK) == 0) {
        (void)fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    }
    return true;
}
