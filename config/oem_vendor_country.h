#ifndef QUORVANTIS_CONFIG_OEM_VENDOR_COUNTRY_H
#define QUORVANTIS_CONFIG_OEM_VENDOR_COUNTRY_H

#include <cstdint>

// The OEM-information item that holds the vendor country: a zero-terminated
// text read as 32 bytes.
constexpr int32_t OEM_VENDOR_COUNTRY_ID = 18;
constexpr int32_t OEM_VENDOR_COUNTRY_SIZE = 32;

#endif
