/*
 * Translates calibration devices to names and back through one table indexed by the enum value, so
 * its order must follow the constants.
 */
#include "tools/quorvantis/oem/calib_device.h"

namespace qvtool {

namespace {

const char *const NAMES[] = {"spk", "rcv1", "rcv2"};

} // namespace

// Takes a name or its number; on failure device stays unchanged.
bool ParseDevice(const std::string &text, PszDevice &device)
{
    for (int i = PSZ_DEVICE_SPK; i <= PSZ_DEVICE_RCV2; ++i) {
        if (text == NAMES[i] || text == std::to_string(i)) {
            device = static_cast<PszDevice>(i);
            return true;
        }
    }
    return false;
}

const char *DeviceName(PszDevice device)
{
    return NAMES[device];
}

} // namespace qvtool
