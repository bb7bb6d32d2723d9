#ifndef QUORVANTIS_TOOLS_CE_REASON_H
#define QUORVANTIS_TOOLS_CE_REASON_H

#include <string>

#include "config/cust_config.h"
#include "tools/quorvantis/decision/customization.h"

namespace qvtool {

// Why the CE decision came out as inForce says, from the switch and the CE
// list as the library reads them: "ro.config.ce_authenticate is 1", "the
// country GB is not on the CE list (FR DE)".
std::string CeReason(CustConfig &config, const Customization &facts, bool inForce);

} // namespace qvtool

#endif
