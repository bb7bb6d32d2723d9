#include "common/cust_log_macros.h"
#include "config/cust_config.h"
#include "config/oem_vendor_country.h"
#include "config/vendor_param_dir.h"

// Region-table mode is fixed at Init; the CE decision and the vendor country
// are read afresh on every call.
std::string CustConfig::GetParamExtraPath()
{
    if (useExtraPath) {
        CUST_LOG_ERROR("use the extra patch config");
        return GetExtraPath();
    }
    // The decision is taken from this call's own result: another thread may
    // store its own in between.
    const bool ceParam = GetCeParamFlag();
    useCeParam = ceParam;
    if (ceParam) {
        CUST_LOG_INFO("use ce param");
        return "ce";
    }
    std::string vendorCountry;
    if (quorvantis::ReadOemVendorCountry(vendorCountry) != 0) {
        CUST_LOG_ERROR("vendor_contry oeminfo read fail");
        return "normal";
    }
    const char *subDir = quorvantis::FindVendorParamDir(vendorCountry);
    if (subDir != nullptr) {
        CUST_LOG_INFO("use %{public}s param", subDir);
        return subDir;
    }
    CUST_LOG_INFO("use normal param");
    return "normal";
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
