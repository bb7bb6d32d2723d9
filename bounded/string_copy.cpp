#include <cstring>

#include "bounded/bounded.h"
#include "bounded/internal/diagnose.h"
#include "bounded/internal/inline_mem.h"
#include "bounded/internal/platform_call.h"
#include "bounded/internal/string_core.h"
#include "bounded/internal/string_scan.h"

namespace qb = quorvantis::bounded;

namespace {

// Strings up to this size (terminator included) are copied inline.
constexpr size_t kInlineStringCopy = 32;

// The parameter diagnosis of strcpy_s; also what strcpy_s does for dst == src
// and for a string that does not fit.
SEC_COLD int SecStrcpyDiagnose(char *dst, size_t dstMax, const char *src)
{
    const int code = qb::SecCheckStringArgs(dst, dstMax, src);
    if (code != SEC_OK) {
        return code;
    }
    if (strnlen(src, dstMax) < dstMax) {
        return SEC_OK; // fits (an empty string always does); nothing written
    }
    qb::SecClearString(dst);
    return SEC_ERANGE_CLEARED;
}

// What strncpy_s does off its successful path.
SEC_COLD int SecStrncpyDiagnose(char *dst, size_t dstMax, const char *src, size_t count)
{
    return qb::SecCopyCounted<char, true>(dst, dstMax, src, count);
}

} // namespace

SEC_HOT_ENTRY int strcpy_s(char *dst, size_t dstMax, const char *src)
{
    if (SEC_LIKELY((dst != src) & (dst != nullptr) & (src != nullptr) & qb::SecIsValidMax(dstMax, SEC_MAX_LEN))) {
        const size_t len = qb::SecScanLength(src, dstMax);
        if (SEC_LIKELY(len < dstMax)) {
            if (qb::SecAddrDistance(qb::SecAddr(dst), qb::SecAddr(src)) <= len) { // string and terminator overlap
                qb::SecClearString(dst);
                return SEC_EOVERLAP_CLEARED;
            }
            if (len < kInlineStringCopy) {
                qb::SecCopySmall(dst, src, len + 1); // 1 <= len + 1 <= 32
            } else {
                qb::SecPlatformMemcpy(dst, src, len + 1);
            }
            return SEC_OK;
        }
    }
    return SecStrcpyDiagnose(dst, dstMax, src);
}

int strcpy_error(char *dst, size_t dstMax, const char *src)
{
    return SecStrcpyDiagnose(dst, dstMax, src);
}

SEC_HOT_ENTRY int strncpy_s(char *dst, size_t dstMax, const char *src, size_t count)
{
    // The successful path; everything else (dst == src included) is left to
    // the counted copy shared with wcsncpy_s.
    const bool capacityValid = qb::SecIsValidMax(dstMax, SEC_MAX_LEN);
    const bool countValid = qb::SecIsValidMax(count, SEC_MAX_LEN);
    if (SEC_LIKELY((dst != src) & (dst != nullptr) & (src != nullptr) & capacityValid & countValid)) {
        // len <= count < dstMax always fits; from dstMax on, len < dstMax must be seen.
        const size_t len = qb::SecScanLength(src, count < dstMax ? count : dstMax);
        if (SEC_LIKELY(len < dstMax) && qb::SecAddrDistance(qb::SecAddr(dst), qb::SecAddr(src)) > len) {
            qb::SecPlatformMemcpy(dst, src, len); // src[len] is not the terminator when count cut it short
            dst[len] = '\0';
            return SEC_OK;
        }
    }
    return SecStrncpyDiagnose(dst, dstMax, src, count);
}

int strncpy_error(char *dst, size_t dstMax, const char *src, size_t count)
{
    const int code = qb::SecCheckStringArgs(dst, dstMax, src);
    if (code != SEC_OK) {
        return code;
    }
    if (count > SEC_MAX_LEN) {
        qb::SecClearString(dst);
        return SEC_ERANGE_CLEARED;
    }
    if (count == 0) {
        qb::SecClearString(dst);
        return SEC_OK;
    }
    // strnlen(src, count) < dstMax, without reading past dstMax characters.
    if (strnlen(src, count < dstMax ? count : dstMax) < dstMax) {
        return SEC_OK;
    }
    qb::SecClearString(dst);
    return SEC_ERANGE_CLEARED;
}

int wcscpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src)
{
    const int code = qb::SecCheckStringArgs(dst, dstMax, src);
    if (code != SEC_OK) {
        return code;
    }
    const size_t len = wcsnlen(src, dstMax);
    if (len == dstMax) {
        qb::SecClearString(dst);
        return SEC_ERANGE_CLEARED;
    }
    if (dst == src) {
        return SEC_OK;
    }
    if (qb::SecStringsOverlap(dst, src, len)) {
        qb::SecClearString(dst);
        return SEC_EOVERLAP_CLEARED;
    }
    memcpy(dst, src, (len + 1) * sizeof(wchar_t));
    return SEC_OK;
}

int wcsncpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count)
{
    return qb::SecCopyCounted<wchar_t, false>(dst, dstMax, src, count);
}
