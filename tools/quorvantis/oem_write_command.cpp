#include <cstdio>

#include "oeminfo.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/oem/oem_failure.h"
#include "tools/quorvantis/oem/oem_item.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {

namespace {

// The bytes of "HEX" or of "--text TEXT"; false when they are not given so.
bool ParseValue(const Invocation &invocation, std::vector<uint8_t> &bytes)
{
    // The text arrives as an option, so the item must be the only operand: hex and --text together
    // are refused. The bytes are stored without a terminator.
    if (invocation.Has("--text")) {
        const std::string text = invocation.Value("--text");
        bytes.assign(text.begin(), text.end());
        return invocation.operands.size() == 1;
    }
    return invocation.operands.size() == 2 && ParseHex(invocation.operands[1], bytes);
}

} // namespace

int RunOemWrite(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    OemItem item;
    std::vector<uint8_t> bytes;
    if (operands.empty() || !ParseOemItem(operands[0], item) || !ParseValue(invocation, bytes) || bytes.empty() ||
        bytes.size() > MAX_OEM_ITEM_SIZE) {
        fprintf(stderr, "quorvantis: oem write takes ID[:SUBID] and HEX or --text TEXT, 1 to %d bytes\n",
                MAX_OEM_ITEM_SIZE);
        return 2;
    }
    const int32_t length = static_cast<int32_t>(bytes.size());
    const int result = item.reused ? rmt_oeminfo_write_for_reused(item.id, item.subId, length, bytes.data())
                                   : rmt_oeminfo_write(item.id, length, bytes.data());
    if (result != 0) {
        fprintf(stderr, "quorvantis: oem write %s failed: %s\n", operands[0].c_str(), OemServiceFailure(result).c_str());
        return 1;
    }
    return 0;
}

} // namespace qvtool
