#include <cstdio>

#include "oeminfo.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/oem/oem_failure.h"
#include "tools/quorvantis/oem/oem_item.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {

int RunOemRead(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    OemItem item;
    long long size = 0;
    if (operands.size() != 2 || !ParseOemItem(operands[0], item) ||
        !ParseNumber(operands[1], 1, MAX_OEM_ITEM_SIZE, size)) {
        fprintf(stderr, "quorvantis: oem read takes ID[:SUBID] and a SIZE of 1 to %d bytes\n", MAX_OEM_ITEM_SIZE);
        return 2;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const int32_t length = static_cast<int32_t>(size);
    const int result = item.reused ? rmt_oeminfo_read_for_reused(item.id, item.subId, length, bytes.data())
                                   : rmt_oeminfo_read(item.id, length, bytes.data());
    if (result != 0) {
        fprintf(stderr, "quorvantis: oem read %s failed: %s\n", operands[0].c_str(), OemServiceFailure(result).c_str());
        return 1;
    }
    fputs(HexDump(bytes).c_str(), stdout);
    return 0;
}

} // namespace qvtool
