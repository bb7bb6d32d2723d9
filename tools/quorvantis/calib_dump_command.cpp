/*
 * Prints the stored calibration records psz_spk and psz_rcv as raw blocks. RunCalibDump passes
 * them in turn to DumpRecord and stops at the first that cannot be read. It returns 0 on success,
 * 1 after a failed read and 2 when operands are given.
 */
#include <cstdio>

#include "oem/oem_manager.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/oem/calib_device.h"
#include "tools/quorvantis/oem/oem_failure.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {

namespace {

// One stored record: its version and its blocks as stored, each marked when
// the record holds no calibration (the library then reads zeros).
bool DumpRecord(const char *item, std::initializer_list<PszDevice> devices)
{
    std::vector<uint8_t> bytes;
    const int result = OemManager().Read(item, bytes);
    if (result != 0) {
        fprintf(stderr, "quorvantis: calib dump: %s\n", LibraryOemFailure(result, std::string(item) + " cannot be read from the OEM store").c_str());
        return false;
    }
    // The version is stored low byte first: the bytes 0x02 0x01 give 0x0102, or 258.
    const int16_t version = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    const bool valid = version == PSZ_OEM_VERSION;
    printf("%s: version %d%s\n", item, version, valid ? "" : " (no calibration: blocks read as zeros)");
    // The blocks follow the two version bytes back to back, so a second device's block starts at 2
    // + sizeof(PszCalibPara). The order of devices must therefore match the stored order.
    size_t offset = sizeof(version);
    for (PszDevice device : devices) {
        const auto start = bytes.begin() + static_cast<long>(offset);
        printf("  %-5s %s\n", DeviceName(device),
               HexLine(std::vector<uint8_t>(start, start + static_cast<long>(sizeof(PszCalibPara)))).c_str());
        offset += sizeof(PszCalibPara);
    }
    return true;
}

} // namespace

int RunCalibDump(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    if (!operands.empty()) {
        fprintf(stderr, "quorvantis: calib dump takes no arguments\n");
        return 2;
    }
    const bool ok = DumpRecord("psz_spk", {PSZ_DEVICE_SPK}) && DumpRecord("psz_rcv", {PSZ_DEVICE_RCV1, PSZ_DEVICE_RCV2});
    return ok ? 0 : 1;
}

} // namespace qvtool
