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

// String reset: only the first character becomes the terminator.
template <typename Char>
inline void SecClearString(Char *dst)
{
    dst[0] = Char(0);
}

} // namespace quorvantis::bounded

#endif
