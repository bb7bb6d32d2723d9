// Small copies and fills done without calling the platform functions. Each
// tier writes the first and the last K bytes of the area with two fixed-size
// moves; the two moves overlap in the middle when n < 2K, so no loop and no
// branch on the exact size is needed, and the compiler turns every fixed-size
// __builtin_memcpy / __builtin_memset into plain (unaligned-safe) loads and
// stores. Within a tier K <= n <= 2K, so both offsets 0 and n - K lie in
// [0, n - K] and the last byte written is at n - 1: nothing outside [0, n) is
// touched.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_INLINE_MEM_H
#define QUORVANTIS_BOUNDED_INTERNAL_INLINE_MEM_H

#include <cstddef>

namespace quorvantis::bounded {

template <size_t K>
inline void SecCopyHeadTail(unsigned char *d, const unsigned char *s, size_t n)
{
    __builtin_memcpy(d, s, K);                 // [0, K), K <= n
    __builtin_memcpy(d + n - K, s + n - K, K); // [n - K, n), n - K >= 0
}

// Copies 1 <= n <= 64 bytes between areas that do not overlap (the stores of
// one tier may be issued before its loads).
inline void SecCopySmall(void *dst, const void *src, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    if (n >= 32) {
        SecCopyHeadTail<32>(d, s, n); // 32 <= n <= 64
    } else if (n >= 16) {
        SecCopyHeadTail<16>(d, s, n); // 16 <= n < 32
    } else if (n >= 8) {
        SecCopyHeadTail<8>(d, s, n); // 8 <= n < 16
    } else if (n >= 4) {
        SecCopyHeadTail<4>(d, s, n); // 4 <= n < 8
    } else if (n >= 2) {
        SecCopyHeadTail<2>(d, s, n); // 2 <= n < 4
    } else {
        *d = *s; // n == 1
    }
}

template <size_t K>
inline void SecFillHeadTail(unsigned char *d, unsigned char b, size_t n)
{
    __builtin_memset(d, b, K);         // [0, K), K <= n
    __builtin_memset(d + n - K, b, K); // [n - K, n), n - K >= 0
}

// Fills 1 <= n <= 32 bytes with b.
inline void SecFillSmall(void *dst, unsigned char b, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    if (n >= 16) {
        SecFillHeadTail<16>(d, b, n); // 16 <= n <= 32
    } else if (n >= 8) {
        SecFillHeadTail<8>(d, b, n); // 8 <= n < 16
    } else if (n >= 4) {
        SecFillHeadTail<4>(d, b, n); // 4 <= n < 8
    } else if (n >= 2) {
        SecFillHeadTail<2>(d, b, n); // 2 <= n < 4
    } else {
        *d = b; // n == 1
    }
}

} // namespace quorvantis::bounded

#endif
