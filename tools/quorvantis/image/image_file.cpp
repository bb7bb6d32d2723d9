#include "tools/quorvantis/image/image_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/unique_fd.h"
#include "platform/shared/read_all.h"

namespace qvtool {

ImageFileStatus ReadImageFile(const std::string &hostPath, size_t limit, std::string &contents)
{
    contents.clear();
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer. It is
    // judged by the descriptor, so nothing swapped in after a stat is read.
    quorvantis::UniqueFd fd(qvplatform::OpenForReading(hostPath.c_str(), O_NONBLOCK | O_NOCTTY));
    if (!fd.IsValid()) {
        return errno == ENOENT || errno == ENOTDIR ? ImageFileStatus::ABSENT : ImageFileStatus::FAILED;
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) {
        return ImageFileStatus::FAILED;
    }
    if (!S_ISREG(info.st_mode)) {
        return ImageFileStatus::NOT_REGULAR;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        return ImageFileStatus::TOO_LARGE;
    }
    // The limit holds while reading too: the file may grow meanwhile.
    if (!qvplatform::ReadAll(fd.Get(), contents, limit)) {
        const bool grew = errno == EFBIG;
        contents.clear();
        return grew ? ImageFileStatus::TOO_LARGE : ImageFileStatus::FAILED;
    }
    return ImageFileStatus::READ;
}

std::string DescribeImageFileStatus(ImageFileStatus status, size_t limit)
{
    switch (status) {
    case ImageFileStatus::NOT_REGULAR:
        return "is not a regular file";
    case ImageFileStatus::TOO_LARGE:
        return "is larger than " + std::to_string(limit >> 20) + " MiB";
    case ImageFileStatus::FAILED:
        return std::string("cannot be read: ") + strerror(errno);
    default:
        return "";
    }
}

} // namespace qvtool
