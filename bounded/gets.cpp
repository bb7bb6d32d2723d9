/*
 * Reads one stdin line through fgets and trims its ending in place; what exceeds dstMax - 1
 * characters stays unread.
 */
#include <cstdio>
#include <cstring>

#include "bounded/bounded.h"
#include "bounded/internal/diagnose.h"

namespace qb = quorvantis::bounded;

char *gets_s(char *dst, size_t dstMax)
{
    if (dst == nullptr || !qb::SecIsValidMax(dstMax, SEC_MAX_LEN)) {
        return nullptr;
    }
    // SEC_MAX_LEN is INT_MAX, so the size fits fgets' int.
    if (fgets(dst, static_cast<int>(dstMax), stdin) == nullptr) {
        return nullptr;
    }
    size_t len = strnlen(dst, dstMax);
    // Repeated endings go too: "ab\r\r\n" becomes "ab", and len > 0 stops a blank line at "".
    while (len > 0 && (dst[len - 1] == '\n' || dst[len - 1] == '\r')) {
        dst[--len] = '\0';
    }
    return dst;
}
