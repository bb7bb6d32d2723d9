#ifndef QUORVANTIS_PLATFORM_SHARED_WRITE_ALL_H
#define QUORVANTIS_PLATFORM_SHARED_WRITE_ALL_H

#include <unistd.h>

#include <cerrno>
#include <string>

namespace qvplatform {

// Writes all of text, retrying short writes and interruptions; false on error.
inline bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace qvplatform

#endif
