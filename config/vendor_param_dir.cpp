#include "config/vendor_param_dir.h"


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
