#ifndef QUORVANTIS_TOOLS_DECISION_STEPS_H
#define QUORVANTIS_TOOLS_DECISION_STEPS_H

#include <string>
#include <vector>

#include "config/cust_config.h"
#include "tools/quorvantis/decision/customization.h"

namespace qvtool {

// The decision step by step, in the library's own order, one line a step.
// In region-table mode: the table, the vendor-country read (without it
// "normal" before any row is tried), then each row with the first attribute
// that failed ("row 2: boardId 8563 ≠ (none)"), ending at the first match or
// at "normal". Outside it: the CE step, the vendor-country table with the
// stored value, then "normal". facts comes from DecideCustomization with
// its rows traced.
std::vector<std::string> DecisionSteps(CustConfig &config, const Customization &facts);

} // namespace qvtool

#endif
