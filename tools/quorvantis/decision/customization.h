#ifndef QUORVANTIS_TOOLS_CUSTOMIZATION_H
#define QUORVANTIS_TOOLS_CUSTOMIZATION_H

#include <string>
#include <vector>

#include "config/cust_config.h"
#include "config/param_mode.h"
#include "tools/quorvantis/decision/mode_names.h"

namespace qvtool {

// A device fact as the library reads it; unknown when it cannot be read.
struct Fact {
    bool known = false;
    std::string value;
};

struct FilePaths {
    std::string name;
    std::string configuration; // as GetCustXmlPath gives it
    std::string path;          // the parameter path, as GetCustParamPath gives it
    bool exists = false;       // the parameter file is in the image
};

// One row as the region-table step tried it: the first attribute, in the
// library's order boardId, vendorCountry, countryId, that failed to match,
// or none when the row matched.
struct RowTrial {
    int number = 0;
    CustConfig::ParamRegionInfo row;
    std::string failedAttribute; // empty: the row matched
    std::string rowValue;
    Fact deviceValue;
};

// How the region-table step reached its choice, in its own order.
struct RegionTrace {
    bool tableRead = false;         // every row could be read
    int rowCount = 0;               // rows read
    bool vendorCountryRead = false; // else "normal" before any row is tried
    std::vector<RowTrial> trials;   // up to the first match
    int matchedRow = 0;             // its number; 0 when none matched
};

// The library's decision for the device the process runs on.
struct Customization {
    Fact board;
    Fact vendorCountry;
    Fact country;
    std::string root; // the parameter root, empty when there is none
    std::string subdirectory;
    quorvantis::ParamMode mode = quorvantis::ParamMode::DEFAULT;
    RegionTrace region; // in region-table mode, when traced
    std::vector<FilePaths> files;
};

// The one decision every command shares: the mode as the library's own
// steps take it, the subdirectory, and each name's paths. With traceRows,
// the region table's rows are tried again one by one for the trace; the
// library's matching logs a line for each row that fails.
Customization DecideCustomization(CustConfig &config, const std::vector<std::string> &names, bool traceRows = false);

// A property's value; unknown when unset or empty, as the library sees it.
Fact PropertyFact(const std::string &key);

} // namespace qvtool

#endif
