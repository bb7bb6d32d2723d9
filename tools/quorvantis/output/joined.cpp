#include "tools/quorvantis/output/joined.h"

namespace qvtool {

std::string Joined(const std::vector<std::string> &items, const std::string &separator)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : separator) + items[i];
    }
    return text;
}

} // namespace qvtool
