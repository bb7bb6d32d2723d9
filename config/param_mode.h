#ifndef QUORVANTIS_CONFIG_PARAM_MODE_H
#define QUORVANTIS_CONFIG_PARAM_MODE_H

#include <string>

#include "common/api.h"
#include "config/cust_config.h"

// Which customization mode gives the parameter subdirectory. Internal to the
// library and never installed; the tool compiles the same source, so that
// it names the mode the library's own steps take.
namespace quorvantis {

// In the order GetParamExtraPath tests them.
enum class ParamMode {
    REGION_TABLE,   // useExtraPath, fixed by Init when the library loads
    CE,             // the CE decision holds
    VENDOR_COUNTRY, // the stored vendor country is a key of the vendor-country table
    DEFAULT,        // none of these: "normal"
};

constexpr const char *CE_PARAM_DIR = "ce";
constexpr const char *DEFAULT_PARAM_DIR = "normal";

struct ParamModeDecision {
    ParamMode mode = ParamMode::DEFAULT;
    // The subdirectory outside region-table mode, where the region table's
    // own choice (GetExtraPath) is not evaluated; empty in that mode.
    std::string subDir;
    bool vendorCountryRead = false; // the OEM item could be read
};

// The steps of GetParamExtraPath before it logs its choice: the region-table
// flag as Init fixed it; else the CE decision afresh, stored in useCeParam;
// else the stored vendor country's row of the vendor-country table. Logs
// nothing of its own (GetCeParamFlag logs as ever).
QUORVANTIS_LOCAL ParamModeDecision DecideParamMode(CustConfig &config);

} // namespace quorvantis

#endif
