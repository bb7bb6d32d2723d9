#ifndef QUORVANTIS_TOOLS_OEM_ITEM_H
#define QUORVANTIS_TOOLS_OEM_ITEM_H

#include <cstdint>
#include <string>

namespace qvtool {

// An OEM item as the oem commands name it: "ID" or "ID:SUBID".
struct OemItem {
    int32_t id = 0;
    int32_t subId = 0;
    bool reused = false; // a sub-id was given
};

bool ParseOemItem(const std::string &text, OemItem &item);

} // namespace qvtool

#endif
