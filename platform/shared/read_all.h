#ifndef QUORVANTIS_PLATFORM_SHARED_READ_ALL_H
#define QUORVANTIS_PLATFORM_SHARED_READ_ALL_H

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace qvplatform {

// Repeats call while it fails with EINTR. musl has no TEMP_FAILURE_RETRY.
template <typename Call>
inline auto RetryOnEintr(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Opens path for reading, close-on-exec, so that a child executed meanwhile
// by another thread does not inherit it. flags adds to O_RDONLY | O_CLOEXEC.
inline int OpenForReading(const char *path, int flags = 0)
{
    return RetryOnEintr([&] { return open(path, O_RDONLY | O_CLOEXEC | flags); });
}

// Appends the rest of fd to text. False with errno set on a read error, and
// with EFBIG when text would grow beyond limit bytes.
inline bool ReadAll(int fd, std::string &text, size_t limit = SIZE_MAX)
{
    char chunk[16384];
    while (true) {
        ssize_t n = RetryOnEintr([&] { return read(fd, chunk, sizeof(chunk)); });
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (text.size() + static_cast<size_t>(n) > limit) {
            errno = EFBIG;
            return false;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
}

} // namespace qvplatform

#endif
