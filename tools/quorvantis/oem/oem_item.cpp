#include "tools/quorvantis/oem/oem_item.h"

#include <cstdint>

#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {

bool ParseOemItem(const std::string &text, OemItem &item)
{
    const size_t colon = text.find(':');
    long long id = 0;
    long long subId = 0;
    if (!ParseNumber(text.substr(0, colon), 0, INT32_MAX, id)) {
        return false;
    }
    if (colon != std::string::npos && !ParseNumber(text.substr(colon + 1), 0, INT32_MAX, subId)) {
        return false;
    }
    item.id = static_cast<int32_t>(id);
    item.subId = static_cast<int32_t>(subId);
    item.reused = colon != std::string::npos;
    return true;
}

} // namespace qvtool
