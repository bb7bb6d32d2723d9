#include <fcntl.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "knode/knode.h"

KnodeIoctl::KnodeIoctl(const std::string path) : Knode(path, O_RDWR | O_NONBLOCK) {}

int KnodeIoctl::Ioctl(unsigned long request, void *arg)
{
    if (arg == nullptr) {
        return -EINVAL;
    }
    if (!IsOpen()) {
        return -ENODEV;
    }
    // The platform's ioctl takes the request as an int.
    return ioctl(fd.Get(), static_cast<int>(request), arg);
}
