#include "config/vendor_param_dir.h"

#include <cstdint>
#include <cstring>

#include "config/oem_vendor_country.h"
#include "platform/oeminfo/oeminfo.h"

namespace quorvantis {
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
} // namespace

bool ReadStoredVendorCountry(std::string &vendorCountry)
{
    uint8_t stored[OEM_VENDOR_COUNTRY_SIZE] = {};
    if (rmt_oeminfo_read(OEM_VENDOR_COUNTRY_ID, OEM_VENDOR_COUNTRY_SIZE, stored) != 0) {
        return false;
    }
    const char *text = reinterpret_cast<const char *>(stored);
    vendorCountry.assign(text, strnlen(text, sizeof(stored)));
    return true;
}

const char *FindVendorParamDir(const std::string &storedVendorCountry)
{
    for (const VendorParamDir &row : VENDOR_PARAM_DIRS) {
        if (storedVendorCountry == row.vendorCountry) {
            return row.subDir;
        }
    }
    return nullptr;
}

} // namespace quorvantis
