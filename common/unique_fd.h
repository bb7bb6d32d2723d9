#ifndef QUORVANTIS_COMMON_UNIQUE_FD_H
#define QUORVANTIS_COMMON_UNIQUE_FD_H

#include <unistd.h>

#include <cerrno>

namespace quorvantis {

// Owns one file descriptor (or -1) and closes it on destruction, keeping
// errno as the failure that made the caller give up left it. It is an int in
// size and layout, so it can stand where an exported class keeps one.
// Header-only: the library and the platform stand-ins each compile their own.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.Release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    int Get() const { return fd_; }
    bool IsValid() const { return fd_ >= 0; }
    // Closes the descriptor held, errno kept, then holds fd.
    void Reset(int fd = -1)
    {
        if (fd_ >= 0 && fd_ != fd) {
            const int saved = errno;
            close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }
    // Hands the descriptor over to the caller; -1 is held afterwards.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, for a caller that must know whether close failed (a write
    // is only safe once its close succeeded); errno tells why.
    bool Close() { return close(Release()) == 0; }

private:
    int fd_ = -1;
};

static_assert(sizeof(UniqueFd) == sizeof(int), "UniqueFd stands in for an int field");

} // namespace quorvantis

#endif
