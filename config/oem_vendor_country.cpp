/*
 * Turns one fixed-size OEM item into a string by way of a stack buffer.
 */
#include "config/oem_vendor_country.h"

#include <cstring>

#include "platform/oeminfo/oeminfo.h"

namespace quorvantis {

int ReadOemVendorCountry(std::string &stored)
{
    uint8_t buffer[OEM_VENDOR_COUNTRY_SIZE] = {};
    const int status = rmt_oeminfo_read(OEM_VENDOR_COUNTRY_ID, OEM_VENDOR_COUNTRY_SIZE, buffer);
    if (status == 0) {
        const char *text = reinterpret_cast<const char *>(buffer);
        // The scan is bounded because strlen would run past a completely filled buffer;
        // "cmcciot/cn" gives length 10.
        stored.assign(text, strnlen(text, sizeof(buffer)));
    }
    return status;
}

} // namespace quorvantis
