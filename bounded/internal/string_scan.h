// The bounded length of a narrow string, measured inline 16 bytes at a time,
// so that a string copy makes one call (the copy) instead of two.
// Why no load can fault: every load is of a 16-byte block aligned to 16, and
// it is made only when the block, or on x86 the 32-byte aligned pair of
// blocks it belongs to, holds a byte the scan may read (one before the
// terminator, or the terminator, within the first max bytes). An aligned
// block or pair never straddles a page; on aarch64, where blocks are taken
// one at a time, a block never straddles a tag granule of memory-tagging
// hardware either. The bytes loaded outside [s, s + max) never decide the
// result: the first block's leading bytes are shifted out, and a terminator
// at or past max gives max.
// Address, hardware-address, memory and thread sanitizers would report those
// extra bytes (the thread sanitizer as a use after free when the block holds
// freed heap), so sanitized builds measure with the platform strnlen, whose
// checks are exact.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_STRING_SCAN_H
#define QUORVANTIS_BOUNDED_INTERNAL_STRING_SCAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(hwaddress_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define SEC_SCAN_PLATFORM 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_HWADDRESS__) || defined(__SANITIZE_THREAD__)
#define SEC_SCAN_PLATFORM 1
#endif

#if !defined(SEC_SCAN_PLATFORM)
#if defined(__SSE2__)
#include <emmintrin.h>
#define SEC_SCAN_SSE2 1
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#define SEC_SCAN_NEON 1
#else
#define SEC_SCAN_PLATFORM 1
#endif
#endif

namespace quorvantis::bounded {

#if defined(SEC_SCAN_PLATFORM)

inline size_t SecScanLength(const char *s, size_t max)
{
    return strnlen(s, max);
}

inline const char *SecFindByteOrEnd(const char *s, char c)
{
    return strchrnul(s, c);
}

#else

#if defined(SEC_SCAN_SSE2)
using SecBlock = __m128i;
constexpr unsigned kSecBitsPerByte = 1;
constexpr bool kSecScanPairs = true; // two blocks a round, tested at once

inline SecBlock SecLoadBlock(uintptr_t at)
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(at));
}

// Bit i set when byte i is zero.
inline uint64_t SecZeroBits(SecBlock b)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128())));
}

inline SecBlock SecMinBlock(SecBlock a, SecBlock b)
{
    return _mm_min_epu8(a, b);
}

inline bool SecBlockHasZero(SecBlock b)
{
    return SecZeroBits(b) != 0;
}

// Bit i set when byte i is zero or c.
inline uint64_t SecZeroOrByteBits(SecBlock b, char c)
{
    const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_setzero_si128()), _mm_cmpeq_epi8(b, _mm_set1_epi8(c)));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}
#else
using SecBlock = uint8x16_t;
constexpr unsigned kSecBitsPerByte = 4;
constexpr bool kSecScanPairs = false;

inline SecBlock SecLoadBlock(uintptr_t at)
{
    return vld1q_u8(reinterpret_cast<const uint8_t *>(at));
}

// Bits 4i..4i+3 set when byte i is zero: the compare result narrowed to four
// bits a byte, the usual stand-in for a byte mask on this target.
inline uint64_t SecZeroBits(SecBlock b)
{
    const uint8x8_t narrowed = vshrn_n_u16(vreinterpretq_u16_u8(vceqzq_u8(b)), 4);
    return vget_lane_u64(vreinterpret_u64_u8(narrowed), 0);
}

inline SecBlock SecMinBlock(SecBlock a, SecBlock b)
{
    return vminq_u8(a, b);
}

// Whether the block holds a zero byte: its smallest byte, in two
// instructions where the mask takes three; the mask is made only for the
// block that ends the scan.
inline bool SecBlockHasZero(SecBlock b)
{
    return vminvq_u8(b) == 0;
}

// Bits 4i..4i+3 set when byte i is zero or c.
inline uint64_t SecZeroOrByteBits(SecBlock b, char c)
{
    const uint8x16_t stops = vorrq_u8(vceqzq_u8(b), vceqq_u8(b, vdupq_n_u8(static_cast<uint8_t>(c))));
    const uint8x8_t narrowed = vshrn_n_u16(vreinterpretq_u16_u8(stops), 4);
    return vget_lane_u64(vreinterpret_u64_u8(narrowed), 0);
}
#endif

// The length up to the first zero byte that `bits` marks in the block at s + at.
inline size_t SecFoundAt(size_t at, uint64_t bits, size_t max)
{
    const size_t len = at + static_cast<size_t>(__builtin_ctzll(bits)) / kSecBitsPerByte;
    return len < max ? len : max;
}

// The blocks from s + len on (aligned), one at a time but with one bound
// test for every two: a round runs only when both its blocks start below
// s + max, and the second is loaded only after the first held no terminator,
// so every block loaded holds a byte the scan may read. A round is counted
// by the offset of its second block, `next`, and loads from two bases (s and
// s - 16) at that offset, so that its bookkeeping is one add and one compare.
inline size_t SecScanBlocks(uintptr_t start, size_t len, size_t max)
{
    uintptr_t below = start - 16;
    size_t next = len + 16;
    // Keeps the compiler from rewriting the offset as the aligned address it
    // came from, and the second base as the first, which costs an add or
    // more a round.
    __asm__("" : "+r"(next), "+r"(below));
    for (; next < max; next += 32) {
        SecBlock block = SecLoadBlock(below + next);
        if (SecBlockHasZero(block)) {
            return SecFoundAt(next - 16, SecZeroBits(block), max);
        }
        block = SecLoadBlock(start + next);
        if (SecBlockHasZero(block)) {
            return SecFoundAt(next, SecZeroBits(block), max);
        }
    }
    len = next - 16;
    if (len < max) {
        const uint64_t bits = SecZeroBits(SecLoadBlock(start + len));
        if (bits != 0) {
            return SecFoundAt(len, bits, max);
        }
    }
    return max;
}

// The first c or terminator from s on, as strchrnul(s, c), a block at a
// time: every block loaded holds a byte of the string up to its terminator.
inline const char *SecFindByteOrEnd(const char *s, char c)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(s);
    uintptr_t at = start & ~uintptr_t(15);
    uint64_t bits = SecZeroOrByteBits(SecLoadBlock(at), c) >> ((start - at) * kSecBitsPerByte);
    if (bits != 0) {
        return s + __builtin_ctzll(bits) / kSecBitsPerByte;
    }
    for (;;) {
        at += 16;
        bits = SecZeroOrByteBits(SecLoadBlock(at), c);
        if (bits != 0) {
            return reinterpret_cast<const char *>(at + __builtin_ctzll(bits) / kSecBitsPerByte);
        }
    }
}

// strnlen(s, max) for 1 <= max <= SEC_MAX_LEN + 1 (the input engines measure
// one character past the limit to tell an over-long string).
inline size_t SecScanLength(const char *s, size_t max)
{
    constexpr size_t round = kSecScanPairs ? 32 : 16;
    const uintptr_t start = reinterpret_cast<uintptr_t>(s);
    const uintptr_t first = start & ~uintptr_t(round - 1);
    uint64_t bits = SecZeroBits(SecLoadBlock(first));
    if constexpr (kSecScanPairs) {
        bits |= SecZeroBits(SecLoadBlock(first + 16)) << (16 * kSecBitsPerByte);
    }
    bits >>= (start - first) * kSecBitsPerByte;
    if (bits != 0) {
        return SecFoundAt(0, bits, max);
    }
    if constexpr (!kSecScanPairs) {
        return SecScanBlocks(start, first + round - start, max);
    }
    // s + len is aligned to a round from here on.
    for (size_t len = first + round - start; len < max; len += round) {
        const SecBlock low = SecLoadBlock(start + len);
        const SecBlock high = SecLoadBlock(start + len + 16);
        if (SecZeroBits(SecMinBlock(low, high)) != 0) {
            bits = SecZeroBits(low);
            if (bits != 0) {
                return SecFoundAt(len, bits, max);
            }
            return SecFoundAt(len + 16, SecZeroBits(high), max);
        }
    }
    return max;
}

#endif

} // namespace quorvantis::bounded

#endif
