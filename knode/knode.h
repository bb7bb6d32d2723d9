#ifndef QUORVANTIS_KNODE_KNODE_H
#define QUORVANTIS_KNODE_KNODE_H

#include <string>

#include "../common/api.h"
#include "../common/unique_fd.h"

/**
 * @file knode.h
 * @ingroup cxx_interface
 * @brief Kernel nodes: device-tree properties, sysfs attributes and device files.
 */

/**
 * @ingroup cxx_interface
 * @brief One kernel node (a device-tree property, a sysfs attribute or a
 *        device file), opened on the first operation that needs it and
 *        closed on destruction.
 *
 * A node object is used from one thread at a time; different objects may be
 * used on different threads. Nothing throws, and errno may change and
 * carries no result in every member. Each read or request is one system call
 * on the open descriptor; the node is resolved and opened once, and again
 * after an opening failed.
 */
class QUORVANTIS_API Knode {
public:
    /** @brief Remembers @p path and the open(2) @p flags; opens nothing yet. */
    Knode(const std::string path, unsigned int flags);
    /** @brief Closes the node when it is open. */
    virtual ~Knode();
    Knode(const Knode &) = delete;
    Knode &operator=(const Knode &) = delete;

    /**
     * @brief True when the node is open, opening it first when needed.
     *
     * False (and logged) when the path is longer than 4096 bytes, cannot be
     * resolved, or cannot be opened; the next call tries again.
     */
    bool IsOpen();

protected:
    std::string path;        ///< the node's path as given
    quorvantis::UniqueFd fd; ///< -1 while the node is not open
    unsigned int flags;      ///< the open(2) flags
};

/**
 * @ingroup cxx_interface
 * @brief Read-only node: a short text or a fixed-size value.
 */
class QUORVANTIS_API KnodeReader : public Knode {
public:
    /** @brief A read-only node at @p path. */
    explicit KnodeReader(const std::string path);

    /**
     * @brief One read of at most 127 bytes of text, up to its first zero
     *        byte, into @p str.
     *
     * 0 on success; -19 when the node cannot be opened; -1 on a failed read.
     * @p str is unchanged on failure.
     */
    int ReadRawStr(std::string &str);

    /**
     * @brief One read of sizeof(T) bytes into @p value.
     *
     * 0 when exactly sizeof(T) bytes were read; -1 otherwise (the node
     * cannot be opened, the read failed or came short), with @p value wiped
     * to zero bytes after a read. The library provides it for unsigned
     * int[4], the four board-identifier cells, only.
     */
    template <typename T>
    int Read(T &value);
};

/**
 * @ingroup cxx_interface
 * @brief Write-only node.
 */
class QUORVANTIS_API KnodeWriter : public Knode {
public:
    /** @brief A write-only node at @p path. */
    explicit KnodeWriter(const std::string path);
};

/**
 * @ingroup cxx_interface
 * @brief Read-write, non-blocking node for ioctl requests.
 */
class QUORVANTIS_API KnodeIoctl : public Knode {
public:
    /** @brief A read-write node at @p path, opened non-blocking. */
    explicit KnodeIoctl(const std::string path);

    /**
     * @brief Sends @p request with @p arg to the node.
     *
     * -22 for a null @p arg; -19 when the node cannot be opened; else
     * ioctl's result.
     */
    int Ioctl(unsigned long request, void *arg);
};

#endif
