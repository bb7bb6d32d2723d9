// Small copies and fills done without calling the platform functions. Each
// tier moves the first and the last K bytes of the area with two fixed-size
// moves, which overlap in the middle when n < 2K; so there is no loop, and
// the compiler turns each fixed-size __builtin_memcpy into plain loads and
// stores (unaligned ones are fine through memcpy on both targets).
// Why every tier stays in bounds: it runs only for K <= n <= 2K. The move at
// offset 0 ends at K <= n; the move at n - K starts at n - K >= 0 and ends at
// n; and since n - K <= K the two leave no gap. Nothing outside [0, n) is read
// or written.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_INLINE_MEM_H
#define QUORVANTIS_BOUNDED_INTERNAL_INLINE_MEM_H

#include <cstddef>
#include <cstdint>

namespace quorvantis::bounded {

template <size_t K>
inline void SecCopyHeadTail(unsigned char *d, const unsigned char *s, size_t n)
{
    __builtin_memcpy(d, s, K);                 // [0, K), K <= n
    __builtin_memcpy(d + n - K, s + n - K, K); // [n - K, n), n - K >= 0
}

// Copies 1 <= n <= 3 bytes: offsets 0, n / 2 and n - 1 are all below n and
// together name every byte. All three are loaded before any is stored, so the
// areas may overlap.
inline void SecCopyFew(unsigned char *d, const unsigned char *s, size_t n)
{
    const unsigned char first = s[0];
    const unsigned char middle = s[n / 2];
    const unsigned char last = s[n - 1];
    d[0] = first;
    d[n / 2] = middle;
    d[n - 1] = last;
}

// The largest copy SecCopySmall serves.
inline constexpr size_t kSecCopySmallMax = 64;

// Copies 1 <= n <= kSecCopySmallMax bytes between areas that do not overlap
// (the stores of one tier may be issued before its loads).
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
    } else {
        SecCopyFew(d, s, n);
    }
}

// As SecCopyHeadTail, but both pieces are loaded before either is stored, so
// the areas may overlap.
template <size_t K>
inline void SecMoveHeadTail(unsigned char *d, const unsigned char *s, size_t n)
{
    unsigned char head[K];
    unsigned char tail[K];
    __builtin_memcpy(head, s, K);
    __builtin_memcpy(tail, s + n - K, K);
    __builtin_memcpy(d, head, K);
    __builtin_memcpy(d + n - K, tail, K);
}

// The largest move SecMoveSmall serves.
inline constexpr size_t kSecMoveSmallMax = 32;

// Moves 0 <= n <= kSecMoveSmallMax bytes between areas that may overlap.
inline void SecMoveSmall(void *dst, const void *src, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    if (n >= 16) {
        SecMoveHeadTail<16>(d, s, n); // 16 <= n <= 32
    } else if (n >= 8) {
        SecMoveHeadTail<8>(d, s, n); // 8 <= n < 16
    } else if (n >= 4) {
        SecMoveHeadTail<4>(d, s, n); // 4 <= n < 8
    } else if (n != 0) {
        SecCopyFew(d, s, n);
    }
}

// Fills 1 <= n <= 32 bytes with b. Every tier stores from one 8-byte
// pattern, so no vector broadcast is needed.
inline void SecFillSmall(void *dst, unsigned char b, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    const uint64_t pattern = 0x0101010101010101ULL * b;
    if (n >= 16) { // 16 <= n <= 32: [0, 16) and [n - 16, n)
        __builtin_memcpy(d, &pattern, 8);
        __builtin_memcpy(d + 8, &pattern, 8);
        __builtin_memcpy(d + n - 16, &pattern, 8);
        __builtin_memcpy(d + n - 8, &pattern, 8);
    } else if (n >= 8) { // 8 <= n < 16
        __builtin_memcpy(d, &pattern, 8);
        __builtin_memcpy(d + n - 8, &pattern, 8);
    } else if (n >= 4) { // 4 <= n < 8
        __builtin_memcpy(d, &pattern, 4);
        __builtin_memcpy(d + n - 4, &pattern, 4);
    } else { // 1 <= n <= 3: offsets 0, n / 2 and n - 1 are below n and cover every byte
        d[0] = b;
        d[n / 2] = b;
        d[n - 1] = b;
    }
}

} // namespace quorvantis::bounded

#endif
