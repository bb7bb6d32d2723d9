#ifndef QUORVANTIS_COMMON_UNIQUE_FD_H
#define QUORVANTIS_COMMON_UNIQUE_FD_H

#include <unistd.h>

namespace quorvantis {

// Owns one file descriptor (or -1) and closes it on destruction. It is an
// int in size and layout, so it can stand where an exported class keeps one.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int Get() const { return fd_; }
    bool IsValid() const { return fd_ >= 0; }
    // Closes the descriptor held, then holds fd.
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

static_assert(sizeof(UniqueFd) == sizeof(int), "UniqueFd stands in for an int field");

} // namespace quorvantis

#endif
