#ifndef QUORVANTIS_TOOLS_VARIANT_SESSION_H
#define QUORVANTIS_TOOLS_VARIANT_SESSION_H

#include <string>
#include <vector>

#include "tools/quorvantis/variants/variant_plan.h"
#include "tools/quorvantis/variants/variant_record.h"

namespace qvtool {

// Decides every variant on the run's image, each in a fresh process (see
// RunVariantProcesses), with the parameter path of each of names; their log
// lines join the run's log when --log was given; explain asks each for its
// decision step by step. Rows come back in the order
// of variants; false with error set when the run cannot be set up or a
// variant fails.
bool DecideVariants(const std::vector<Variant> &variants, const std::vector<std::string> &names,
                    bool explain, std::vector<VariantRow> &rows, std::string &error);

} // namespace qvtool

#endif
