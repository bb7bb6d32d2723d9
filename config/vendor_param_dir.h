#ifndef QUORVANTIS_CONFIG_VENDOR_PARAM_DIR_H
#define QUORVANTIS_CONFIG_VENDOR_PARAM_DIR_H

#include <string>

// The vendor-country parameter sets. Kept apart from the path code so that
// the tool asks the same table which set an image's vendor country selects.
namespace quorvantis {

// The parameter subdirectory of a stored vendor country (ReadOemVendorCountry), or null when the
// table has no row for it.
const char *FindVendorParamDir(const std::string &storedVendorCountry);

} // namespace quorvantis

#endif
