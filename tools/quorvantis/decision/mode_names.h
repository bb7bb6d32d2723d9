#ifndef QUORVANTIS_TOOLS_MODE_NAMES_H
#define QUORVANTIS_TOOLS_MODE_NAMES_H

#include <string>

#include "config/param_mode.h"

namespace qvtool {

// "region-table", "ce", "vendor-country" or "default", as JSON names it.
std::string ModeKey(quorvantis::ParamMode mode);
// The mode as the text reports name it: "region table", "CE", ...
std::string ModeLabel(quorvantis::ParamMode mode);
// The label of a mode given by its key, as a variant's record carries it;
// the key itself when it names no mode.
std::string ModeLabelOfKey(const std::string &key);

} // namespace qvtool

#endif
