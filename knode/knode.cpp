#include "knode/knode.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "common/cust_log_macros.h"
#include "common/device_root.h"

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
    // Opened without blocking: a FIFO in place of a node would otherwise stall
    // the open, and with it every process whose load reads the node. The
    // descriptor then gets the object's own flags back.
    int opened;
    do {
        opened = open(host.c_str(), static_cast<int>(flags) | O_NONBLOCK | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        CUST_LOG_ERROR("open file %{public}s failed, error is %{public}s\n", path.c_str(), strerror(errno));
        return false;
    }
    fd.Reset(opened);
    if ((flags & O_NONBLOCK) == 0) {
        (void)fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    }
    return true;
}
