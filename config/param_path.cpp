#include <cstdint>
#include <cstring>

#include "common/cust_log_macros.h"
#include "config/cust_config.h"
#include "config/oem_vendor_country.h"
#include "platform/oeminfo/oeminfo.h"

namespace {
struct VendorParamDir {
    const char *vendorCountry; // as stored in the OEM information
    const char *subDir;
};

// Keyed by the raw stored text: no "demo" rewrite here, so demo/gcf finds no row.
constexpr VendorParamDir VENDOR_PARAM_DIRS[] = {
    {"cmcciot/cn", "cmcciot"},
    {"cmccft/cn", "cmcciot"},
    {"telecomiot/cn", "telecomiot"},
    {"unicomiot/cn", "telecomiot"},
    {"qz/gcf", "gcf"},
    {"alliot/cn", "telecomiot"},
    {"qz/spcseas", "rcm"},
};

const char *FindVendorParamDir(const std::string &vendorCountry)
{
    for (const VendorParamDir &row : VENDOR_PARAM_DIRS) {
        if (vendorCountry == row.vendorCountry) {
            return row.subDir;
        }
    }
    return nullptr;
}
} // namespace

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
    uint8_t stored[OEM_VENDOR_COUNTRY_SIZE] = {};
    if (rmt_oeminfo_read(OEM_VENDOR_COUNTRY_ID, OEM_VENDOR_COUNTRY_SIZE, stored) != 0) {
        CUST_LOG_ERROR("vendor_contry oeminfo read fail");
        return "normal";
    }
    const char *text = reinterpret_cast<const char *>(stored);
    const char *subDir = FindVendorParamDir(std::string(text, strnlen(text, sizeof(stored))));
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
