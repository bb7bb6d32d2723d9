// Shared pieces of the bounded runtime's argument checks: limits, overlap
// tests and the resets the failing calls perform.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_DIAGNOSE_H
#define QUORVANTIS_BOUNDED_INTERNAL_DIAGNOSE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "bounded/bounded.h"

namespace quorvantis::bounded {

#if defined(__GNUC__)
#define SEC_LIKELY(x) __builtin_expect(!!(x), 1)
#define SEC_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define SEC_COLD __attribute__((noinline, cold))
// Hot entry points start on a cache line, so that their few instructions
// decode and predict alike wherever the linker places them.
#define SEC_HOT_ENTRY __attribute__((aligned(64)))
#else
#define SEC_LIKELY(x) (x)
#define SEC_UNLIKELY(x) (x)
#define SEC_COLD
#define SEC_HOT_ENTRY
#endif

template <typename Char>
struct SecCharTraits;

template <>
struct SecCharTraits<char> {
    static constexpr size_t maxLen = SEC_MAX_LEN;
    static size_t Strnlen(const char *s, size_t max) { return strnlen(s, max); }
};

template <>
struct SecCharTraits<wchar_t> {
    static constexpr size_t maxLen = SEC_MAX_WLEN;
    static size_t Strnlen(const wchar_t *s, size_t max) { return wcsnlen(s, max); }
};

// 1 <= dstMax <= limit, in one unsigned compare (dstMax - 1 wraps for 0).
inline bool SecIsValidMax(size_t dstMax, size_t limit)
{
    return dstMax - 1 < limit;
}

inline uintptr_t SecAddr(const void *p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// True when [a, a + bytes) and [b, b + bytes) share a byte. Equal pointers and
// empty areas never overlap. Addresses are compared as integers: the two areas
// are usually unrelated objects, which pointer comparison does not allow.
inline bool SecAreasOverlap(const void *a, const void *b, size_t bytes)
{
    const uintptr_t x = SecAddr(a);
    const uintptr_t y = SecAddr(b);
    if (x == y) {
        return false;
    }
    return x < y ? x + bytes > y : y + bytes > x;
}

// How far apart two addresses are, the nearer way round modulo 2^64:
// min(a - b, b - a). Areas of n bytes at a and b share no byte, and a != b,
// exactly when it is at least n. Taken as the absolute value of a - b read
// as signed, which is the same number (2^63 stays 2^63) and costs a subtract
// and a conditional negate.
inline uintptr_t SecAddrDistance(uintptr_t a, uintptr_t b)
{
    const uintptr_t diff = a - b;
    return static_cast<intptr_t>(diff) < 0 ? uintptr_t(0) - diff : diff;
}

// String reset: only the first character becomes the terminator.
template <typename Char>
inline void SecClearString(Char *dst)
{
    dst[0] = Char(0);
}

// The first checks of every string function, in this order: a capacity of 0
// or above the limit, a null destination, a null source (which resets dst[0]).
// SEC_OK when all pass.
template <typename Char>
inline int SecCheckStringArgs(Char *dst, size_t dstMax, const Char *src)
{
    if (!SecIsValidMax(dstMax, SecCharTraits<Char>::maxLen)) {
        return SEC_ERANGE;
    }
    if (dst == nullptr) {
        return SEC_EINVAL;
    }
    if (src == nullptr) {
        SecClearString(dst);
        return SEC_EINVAL_CLEARED;
    }
    return SEC_OK;
}

// Memory reset: all dstMax bytes become zero.
inline int SecResetMemory(void *dst, size_t dstMax, int code)
{
    memset(dst, 0, dstMax);
    return code;
}

// The checks memcpy_s and memmove_s share, in this order: capacity, null
// destination, null source, count above capacity. SEC_OK when the copy may go on.
inline int SecCheckCopyArgs(void *dst, size_t dstMax, const void *src, size_t count)
{
    if (!SecIsValidMax(dstMax, SEC_MAX_LEN)) {
        return SEC_ERANGE;
    }
    if (dst == nullptr) {
        return SEC_EINVAL;
    }
    if (src == nullptr) {
        return SecResetMemory(dst, dstMax, SEC_EINVAL_CLEARED);
    }
    if (count > dstMax) {
        return SecResetMemory(dst, dstMax, SEC_ERANGE_CLEARED);
    }
    return SEC_OK;
}

} // namespace quorvantis::bounded

#endif
