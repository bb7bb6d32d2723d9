/*
 * Tests the thread's rounding mode, then the locale's radix string, caching neither.
 */
#include "bounded/internal/float_environment.h"

#include <langinfo.h>

#include <cfenv>

namespace quorvantis::bounded {

bool FloatEnvironmentIsExact()
{
    if (fegetround() != FE_TONEAREST) {
        return false;
    }
    const char *point = nl_langinfo(RADIXCHAR);
    // An empty string fails before point[1] is read.
    return point[0] == '.' && point[1] == '\0';
}

} // namespace quorvantis::bounded
