#include "config/param_mode.h"

#include "config/oem_vendor_country.h"
#include "config/vendor_param_dir.h"

namespace quorvantis {

ParamModeDecision DecideParamMode(CustConfig &config)
{
    ParamModeDecision decision;
    if (config.useExtraPath) {
        decision.mode = ParamMode::REGION_TABLE;
        return decision;
    }
    // The decision is taken from this call's own result: another thread may
    // store its own in between.
    const bool ceParam = config.GetCeParamFlag();
    config.useCeParam = ceParam;
    if (ceParam) {
        decision.mode = ParamMode::CE;
        decision.subDir = CE_PARAM_DIR;
        return decision;
    }
    std::string vendorCountry;
    decision.vendorCountryRead = ReadOemVendorCountry(vendorCountry) == 0;
    const char *subDir = decision.vendorCountryRead ? FindVendorParamDir(vendorCountry) : nullptr;
    decision.mode = subDir != nullptr ? ParamMode::VENDOR_COUNTRY : ParamMode::DEFAULT;
    decision.subDir = subDir != nullptr ? subDir : DEFAULT_PARAM_DIR;
    return decision;
}

} // namespace quorvantis
