/*
 * Returns a constant version string; a null verNumber merely skips the numeric output.
 */
#include "bounded/bounded.h"

const char *GetQzVardexVersion(unsigned short *verNumber)
{
    if (verNumber != nullptr) {
        *verNumber = 0x0510;
    }
    return "1.1.16";
}
