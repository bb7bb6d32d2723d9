/*
 * Pushes a whole buffer or string through a descriptor, which stays open for the caller to close.
 */
#ifndef QUORVANTIS_PLATFORM_SHARED_WRITE_ALL_H
#define QUORVANTIS_PLATFORM_SHARED_WRITE_ALL_H

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace qvplatform {

// Writes all size bytes, retrying short writes and interruptions; false on error.
inline bool WriteAll(int fd, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero progress counts as failure, because retrying it could loop forever.
        if (n <= 0) {
            return false;
        }
        // After 3 of 10 bytes, the next write starts at offset 3 with 7 left.
        done += static_cast<size_t>(n);
    }
    return true;
}

inline bool WriteAll(int fd, const std::string &text)
{
    return WriteAll(fd, text.data(), text.size());
}

} // namespace qvplatform

#endif
