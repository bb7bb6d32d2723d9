#ifndef QUORVANTIS_TOOLS_CALIB_DEVICE_H
#define QUORVANTIS_TOOLS_CALIB_DEVICE_H

#include <string>

#include "oem/psz_calib.h"

namespace qvtool {

// "spk", "rcv1", "rcv2", or the device's number.
bool ParseDevice(const std::string &text, PszDevice &device);

// The calib commands' name for the device: "spk", "rcv1", "rcv2".
const char *DeviceName(PszDevice device);

} // namespace qvtool

#endif
