// The narrow and wide string functions share these engines; the public
// wrappers only pick the character type and the few behaviours that differ.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_STRING_CORE_H
#define QUORVANTIS_BOUNDED_INTERNAL_STRING_CORE_H

#include <cstring>

#include "bounded/internal/diagnose.h"

namespace quorvantis::bounded {

// True when the len + 1 characters (string and terminator) at a and b share
// a character; equal pointers do not count as overlap.
template <typename Char>
inline bool SecStringsOverlap(const Char *a, const Char *b, size_t len)
{
    return SecAreasOverlap(a, b, (len + 1) * sizeof(Char));
}

// strncpy_s / wcsncpy_s. termOnSame: whether dst == src still stores the
// terminator at dst[len] (narrow) or leaves the string as it is (wide).
template <typename Char, bool termOnSame>
int SecCopyCounted(Char *dst, size_t dstMax, const Char *src, size_t count)
{
    constexpr size_t limit = SecCharTraits<Char>::maxLen;
    const int code = SecCheckStringArgs(dst, dstMax, src);
    if (code != SEC_OK) {
        return code;
    }
    if (count > limit) {
        SecClearString(dst);
        return SEC_ERANGE_CLEARED;
    }
    if (count == 0) {
        SecClearString(dst);
        return SEC_OK;
    }
    size_t len;
    if (count < dstMax) {
        len = SecCharTraits<Char>::Strnlen(src, count); // len <= count < dstMax: fits
    } else {
        len = SecCharTraits<Char>::Strnlen(src, dstMax);
        if (len == dstMax) { // no room for the terminator; never truncated silently
            SecClearString(dst);
            return SEC_ERANGE_CLEARED;
        }
    }
    if (dst == src) {
        if (termOnSame) {
            dst[len] = Char(0);
        }
        return SEC_OK;
    }
    if (SecStringsOverlap(dst, src, len)) {
        SecClearString(dst);
        return SEC_EOVERLAP_CLEARED;
    }
    memcpy(dst, src, len * sizeof(Char));
    dst[len] = Char(0);
    return SEC_OK;
}

// strcat_s / strncat_s and the wide twins; counted selects the n variants.
template <typename Char, bool counted>
int SecConcat(Char *dst, size_t dstMax, const Char *src, size_t count)
{
    constexpr size_t limit = SecCharTraits<Char>::maxLen;
    const int code = SecCheckStringArgs(dst, dstMax, src);
    if (code != SEC_OK) {
        return code;
    }
    if (counted && count > limit) {
        SecClearString(dst);
        return SEC_ERANGE_CLEARED;
    }
    const size_t destLen = SecCharTraits<Char>::Strnlen(dst, dstMax);
    const bool unterminated = destLen == dstMax;
    Char *end = dst + destLen;
    size_t srcLen;
    if (counted) {
        srcLen = SecCharTraits<Char>::Strnlen(src, count);
    } else {
        srcLen = unterminated ? 0 : SecCharTraits<Char>::Strnlen(src, dstMax - destLen);
    }

    // The appended characters land in [end, end + srcLen]; they are read from
    // [src, src + srcLen].
    const uintptr_t d = SecAddr(dst);
    const uintptr_t s = SecAddr(src);
    const uintptr_t e = SecAddr(end);
    const uintptr_t span = srcLen * sizeof(Char);
    if ((d < s && e + span >= s) || (s < d && s + span >= d)) {
        SecClearString(dst);
        return (unterminated && e <= s) ? SEC_EINVAL_CLEARED : SEC_EOVERLAP_CLEARED;
    }
    if (dst == src || destLen + srcLen >= dstMax) {
        SecClearString(dst);
        return unterminated ? SEC_EINVAL_CLEARED : SEC_ERANGE_CLEARED;
    }
    memcpy(end, src, srcLen * sizeof(Char));
    end[srcLen] = Char(0);
    return SEC_OK;
}

template <typename Char>
inline bool SecIsDelimiter(Char c, const Char *delim)
{
    for (; *delim != Char(0); ++delim) {
        if (*delim == c) {
            return true;
        }
    }
    return false;
}

// strtok_s / wcstok_s: the caller's *context is the whole state.
template <typename Char>
Char *SecTokenize(Char *str, const Char *delim, Char **context)
{
    if (delim == nullptr || context == nullptr) {
        return nullptr;
    }
    Char *p = str != nullptr ? str : *context;
    if (p == nullptr) {
        return nullptr;
    }
    while (*p != Char(0) && SecIsDelimiter(*p, delim)) {
        ++p;
    }
    if (*p == Char(0)) {
        *context = p;
        return nullptr;
    }
    Char *token = p;
    while (*p != Char(0) && !SecIsDelimiter(*p, delim)) {
        ++p;
    }
    if (*p != Char(0)) {
        *p = Char(0);
        *context = p + 1;
    } else {
        *context = p;
    }
    return token;
}

} // namespace quorvantis::bounded

#endif
