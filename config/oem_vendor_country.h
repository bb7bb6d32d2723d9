#ifndef QUORVANTIS_CONFIG_OEM_VENDOR_COUNTRY_H
#define QUORVANTIS_CONFIG_OEM_VENDOR_COUNTRY_H

#include <cstdint>
#include <string>

// The OEM-information item that holds the vendor country: a zero-terminated
// text read as 32 bytes.
constexpr int32_t OEM_VENDOR_COUNTRY_ID = 18;
constexpr int32_t OEM_VENDOR_COUNTRY_SIZE = 32;

namespace quorvantis {

// The one read of that item: a zero-filled 32-byte buffer, item 18 read into
// it. Returns the service's status (0 on success); on success stored holds
// the bytes up to the first zero, all 32 when there is none, as stored (no
// "demo" rewrite). On failure stored is left as it was. Nothing is logged:
// each caller says what the failure means to it.
int ReadOemVendorCountry(std::string &stored);

} // namespace quorvantis

#endif
