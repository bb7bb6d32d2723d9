#include <cstring>

#include "bounded/bounded.h"
#include "bounded/internal/diagnose.h"

namespace qb = quorvantis::bounded;

namespace {

// The wide checks of their own; everything else (null pointers, overlap) is
// left to the byte function, with its codes and its reset of 4 * dstMax bytes.
// dstMax <= SEC_MAX_WLEN keeps dstMax * sizeof(wchar_t) within SEC_MAX_LEN.
inline int SecWideRangeCheck(wchar_t *dst, size_t dstMax, size_t count)
{
    if (!qb::SecIsValidMax(dstMax, SEC_MAX_WLEN)) {
        return SEC_ERANGE;
    }
    if (count > dstMax) {
        if (dst == nullptr) {
            return SEC_ERANGE;
        }
        memset(dst, 0, dstMax * sizeof(wchar_t));
        return SEC_ERANGE_CLEARED;
    }
    return SEC_OK;
}

} // namespace

int wmemcpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count)
{
    const int rc = SecWideRangeCheck(dst, dstMax, count);
    if (rc != SEC_OK) {
        return rc;
    }
    return memcpy_s(dst, dstMax * sizeof(wchar_t), src, count * sizeof(wchar_t));
}

int wmemmove_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count)
{
    const int rc = SecWideRangeCheck(dst, dstMax, count);
    if (rc != SEC_OK) {
        return rc;
    }
    return memmove_s(dst, dstMax * sizeof(wchar_t), src, count * sizeof(wchar_t));
}
