#include "tools/quorvantis/oem/oem_failure.h"

#include <cerrno>
#include <cstring>

namespace qvtool {

std::string OemServiceFailure(int result)
{
    std::string sentence;
    switch (-result) {
    case ENOENT:
        sentence = "the OEM store holds no such item";
        break;
    case EINVAL:
        sentence = "the OEM-information service refuses this item or size";
        break;
    case ENOTDIR:
    case ELOOP:
        sentence = "the image has no usable OEM store";
        break;
    default:
        sentence = result < 0 ? std::string("the OEM-information service failed: ") + strerror(-result)
                              : "the OEM-information service failed";
        break;
    }
    return sentence + " (code " + std::to_string(result) + ")";
}

std::string LibraryOemFailure(int result, const std::string &failure)
{
    std::string sentence;
    switch (result) {
    case -EFAULT:
        sentence = "the stored item is shorter than its record";
        break;
    case -EINVAL:
        sentence = "the library refuses the argument";
        break;
    default:
        sentence = failure + "; with --log the library's own lines say why";
        break;
    }
    return sentence + " (code " + std::to_string(result) + ")";
}

} // namespace qvtool
