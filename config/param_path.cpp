#include "common/cust_log_macros.h"
#include "config/cust_config.h"
#include "config/param_mode.h"

// Region-table mode is fixed at Init; the CE decision and the vendor country
// are read afresh on every call.
std::string CustConfig::GetParamExtraPath()
{
    const quorvantis::ParamModeDecision decision = quorvantis::DecideParamMode(*this);
    switch (decision.mode) {
    case quorvantis::ParamMode::REGION_TABLE:
        CUST_LOG_ERROR("use the extra patch config");
        return GetExtraPath();
    case quorvantis::ParamMode::CE:
        CUST_LOG_INFO("use ce param");
        break;
    case quorvantis::ParamMode::VENDOR_COUNTRY:
        CUST_LOG_INFO("use %{public}s param", decision.subDir.c_str());
        break;
    case quorvantis::ParamMode::DEFAULT:
        if (!decision.vendorCountryRead) {
            CUST_LOG_ERROR("vendor_contry oeminfo read fail");
        } else {
            CUST_LOG_INFO("use normal param");
        }
        break;
    }
    return decision.subDir;
}

// Every root ends in "/", so none is added before the subdirectory.
std::string CustConfig::GetParamFullPath(const std::string &fileName)
{
    const std::string root = GetRootPath();
    if (root.empty()) {
        return fileName;
    }
    const std::string dir = root + GetParamExtraPath() + "/";
    if (fileName.empty()) {
        return dir;
    }
    return dir + FormatFileName(fileName);
}
