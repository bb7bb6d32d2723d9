#ifndef QUORVANTIS_TOOLS_VARIANT_RUNNER_H
#define QUORVANTIS_TOOLS_VARIANT_RUNNER_H

#include <string>
#include <vector>

#include "tools/quorvantis/variants/variant_plan.h"
#include "tools/quorvantis/variants/variant_record.h"

namespace qvtool {

// How the variant runs see the device besides their facts.
struct VariantSetting {
    std::string root;         // the image
    std::string scratch;      // where each variant's state is laid out
    std::string store;        // the image's own property store text
    std::string boardNode;    // the device path a given board's node is laid at
    std::vector<std::string> names;
    bool log = false;         // keep each run's library lines
    bool explain = false;     // each run gives its decision step by step
};

// Each variant is decided by a fresh process of this program, as the region
// table is fixed when the library loads: its property store is a copy of the
// image's with the variant's locale and CE switch, its OEM store holds the
// variant's vendor country, and an overlay holds its board node; the image
// itself is read, never copied or written. Up to one process per core runs
// at once. Rows (and the log lines, in the same order) come back in the order
// of variants; false with error set when a run fails.
bool RunVariantProcesses(const VariantSetting &setting, const std::vector<Variant> &variants,
                         std::vector<VariantRow> &rows, std::string &logText, std::string &error);

} // namespace qvtool

#endif
