/*
 * Prints one device's calibration block in hex, as the library reads it. A bad operand ends with
 * status 2 before the store is touched, and a failed read with status 1 and its reason on stderr,
 * so stdout carries nothing but the block.
 */
#include <cstdio>

#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/oem/calib_device.h"
#include "tools/quorvantis/oem/oem_failure.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {

int RunCalibRead(const Invocation &invocation)
{
    const std::vector<std::string> &operands = invocation.operands;
    PszDevice device = PSZ_DEVICE_SPK;
    // The count is tested first because operands[0] exists only when it holds.
    if (operands.size() != 1 || !ParseDevice(operands[0], device)) {
        fprintf(stderr, "quorvantis: calib read takes one DEVICE: spk, rcv1 or rcv2\n");
        return 2;
    }
    PszCalibPara para {};
    const int result = PszReadCalibPara(device, &para);
    if (result != 0) {
        fprintf(stderr, "quorvantis: calib read %s failed: %s\n", DeviceName(device),
                LibraryOemFailure(result, "its record cannot be read from the OEM store").c_str());
        return 1;
    }
    printf("%s\n", HexLine(std::vector<uint8_t>(para.data, para.data + sizeof(para.data))).c_str());
    return 0;
}

} // namespace qvtool
