/*
 * Forwards narrow and wide concatenation to one shared template, which does all the checking,
 * clearing and copying.
 */
#include "bounded/bounded.h"
#include "bounded/internal/string_core.h"

namespace qb = quorvantis::bounded;

int strcat_s(char *dst, size_t dstMax, const char *src)
{
    // The uncounted engine never looks at count, so this 0 does not limit the append.
    return qb::SecConcat<char, false>(dst, dstMax, src, 0);
}

int strncat_s(char *dst, size_t dstMax, const char *src, size_t count)
{
    return qb::SecConcat<char, true>(dst, dstMax, src, count);
}

int wcscat_s(wchar_t *dst, size_t dstMax, const wchar_t *src)
{
    return qb::SecConcat<wchar_t, false>(dst, dstMax, src, 0);
}

int wcsncat_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count)
{
    return qb::SecConcat<wchar_t, true>(dst, dstMax, src, count);
}
