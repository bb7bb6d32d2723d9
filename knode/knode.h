#ifndef QUORVANTIS_KNODE_KNODE_H
#define QUORVANTIS_KNODE_KNODE_H

#include <string>

#include "../common/api.h"
#include "../common/unique_fd.h"

// One kernel node (a device-tree property, a sysfs attribute or a device
// file), opened on the first operation that needs it and closed on destruction.
class QUORVANTIS_API Knode {
public:
    Knode(const std::string path, unsigned int flags);
    virtual ~Knode();
    Knode(const Knode &) = delete;
    Knode &operator=(const Knode &) = delete;

    // True when the node is open, opening it first when needed.
    bool IsOpen();

protected:
    std::string path;
    quorvantis::UniqueFd fd; // -1 while the node is not open
    unsigned int flags;
};

// Read-only node: a short text or a fixed-size value.
class QUORVANTIS_API KnodeReader : public Knode {
public:
    explicit KnodeReader(const std::string path);

    // 0 with at most 127 bytes of text; -19 when the node cannot be opened; -1 on a failed read.
    int ReadRawStr(std::string &str);

    // 0 when exactly sizeof(T) bytes were read; -1 otherwise, with value wiped.
    // The library provides it for unsigned int[4], the four board-identifier cells.
    template <typename T>
    int Read(T &value);
};

// Write-only node.
class QUORVANTIS_API KnodeWriter : public Knode {
public:
    explicit KnodeWriter(const std::string path);
};

// Read-write, non-blocking node for ioctl requests.
class QUORVANTIS_API KnodeIoctl : public Knode {
public:
    explicit KnodeIoctl(const std::string path);

    // -22 for a null argument; -19 when the node cannot be opened; else ioctl's result.
    int Ioctl(unsigned long request, void *arg);
};

#endif
