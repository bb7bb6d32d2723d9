/*
 * Stores one device's calibration block, given as hex text. The operands are checked in full
 * before the library is asked to write; the status is 2 for bad operands, 1 for a failed write and
 * 0 otherwise.
 */
#include <cstdio>
#include <cstring>

#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/oem/calib_device.h"
#include "tools/quorvantis/oem/oem_failure.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {

int RunCalibWrite(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    PszDevice device = PSZ_DEVICE_SPK;
    std::vector<uint8_t> bytes;
    PszCalibPara para {};
    // The order matters: the count guards both index uses, and ParseHex must fill bytes before
    // their size is compared.
    if (operands.size() != 2 || !ParseDevice(operands[0], device) || !ParseHex(operands[1], bytes) ||
        bytes.size() != sizeof(para)) {
        fprintf(stderr, "quorvantis: calib write takes a DEVICE (spk, rcv1 or rcv2) and %zu bytes in HEX\n",
                sizeof(para));
        return 2;
    }
    // The size check above makes this copy fill para exactly, with no byte left at zero by
    // default.
    memcpy(&para, bytes.data(), sizeof(para));
    const int result = PszWriteCalibPara(device, &para);
    if (result != 0) {
        fprintf(stderr, "quorvantis: calib write %s failed: %s\n", DeviceName(device),
                LibraryOemFailure(result, "its record cannot be written to the OEM store").c_str());
        return 1;
    }
    return 0;
}

} // namespace qvtool
