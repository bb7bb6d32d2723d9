#ifndef QUORVANTIS_COMMON_UNIQUE_FD_H
#define QUORVANTIS_COMMON_UNIQUE_FD_H

#include <unistd.h>

#include <cerrno>

/** @brief The library's own names that are not part of the design's interface. */
namespace quorvantis {

/**
 * @ingroup cxx_interface
 * @brief Owns one file descriptor (or -1) and closes it on destruction.
 *
 * Closing keeps errno as the failure that made the caller give up left it.
 * It is an int in size and layout, so it can stand where an exported class
 * keeps one. Header-only: the library and the platform stand-ins each
 * compile their own. One object is used from one thread at a time.
 */
class UniqueFd {
public:
    UniqueFd() = default;
    /** @brief Takes ownership of @p fd. */
    explicit UniqueFd(int fd) : fd_(fd) {}
    /** @brief Closes the descriptor held, errno kept. */
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    /** @brief Takes over @p other's descriptor; @p other holds -1. */
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.Release()) {}
    /** @brief Closes the descriptor held, then takes over @p other's. */
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    /** @brief The descriptor held, or -1. */
    int Get() const { return fd_; }
    /** @brief Whether a descriptor is held. */
    bool IsValid() const { return fd_ >= 0; }
    /** @brief Closes the descriptor held, errno kept, then holds @p fd. */
    void Reset(int fd = -1)
    {
        if (fd_ >= 0 && fd_ != fd) {
            const int saved = errno;
            close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }
    /** @brief Hands the descriptor over to the caller; -1 is held afterwards. */
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    /**
     * @brief Closes now, for a caller that must know whether close failed (a
     *        write is only safe once its close succeeded); errno tells why.
     */
    bool Close() { return close(Release()) == 0; }

private:
    int fd_ = -1;
};

static_assert(sizeof(UniqueFd) == sizeof(int), "UniqueFd stands in for an int field");

} // namespace quorvantis

#endif
