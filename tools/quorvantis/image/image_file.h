#ifndef QUORVANTIS_TOOLS_IMAGE_FILE_H
#define QUORVANTIS_TOOLS_IMAGE_FILE_H

#include <cstddef>
#include <string>

// Files the tool itself reads out of an image that came from elsewhere:
// nothing there may stall it (a FIFO at a file's path), and no file is larger
// than what it stands for. Plain system calls only, so that the restart can
// read them before the C library's environment is set up.
namespace qvtool {

// What a property store is: lines of key=value, kilobytes.
constexpr size_t PROPERTY_STORE_LIMIT = 1UL << 20;
// A country or product XML: a few megabytes at most.
constexpr size_t IMAGE_XML_LIMIT = 16UL << 20;

enum class ImageFileStatus {
    READ,        // contents holds the whole file
    ABSENT,      // nothing at the path
    NOT_REGULAR, // a directory, a FIFO, a device...: treated as no file
    TOO_LARGE,   // above the limit; nothing is read
    FAILED,      // could not be opened or read; errno tells why
};

// Reads the regular file at hostPath, of at most limit bytes, into contents.
// It is opened without blocking and judged by what was opened.
ImageFileStatus ReadImageFile(const std::string &hostPath, size_t limit, std::string &contents);

// "is not a regular file", "is larger than 1 MiB": what stands after a
// file's name in a message; empty for READ and ABSENT.
std::string DescribeImageFileStatus(ImageFileStatus status, size_t limit);

} // namespace qvtool

#endif
