// The bounded length of a narrow string, measured inline 16 bytes at a time,
// so that a string copy makes one call (the copy) instead of two.
// Why no load can fault: every load is of a 16-byte block aligned to 16, and
// each block holds at least one byte the scan may read (one before the
// terminator, or the terminator, within the first max bytes). An aligned
// block never straddles a page, nor a 16-byte tag granule on tagged-memory
// hardware. The bytes of a block outside [s, s + max) are loaded but never
// decide the result: the first block's leading bytes are shifted out, and a
// terminator found at or past max gives max.
// Address and hardware-address sanitizers would report those extra bytes, so
// sanitized builds measure with the platform strnlen, whose checks are exact.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_STRING_SCAN_H
#define QUORVANTIS_BOUNDED_INTERNAL_STRING_SCAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(hwaddress_sanitizer) || __has_feature(memory_sanitizer)
#define SEC_SCAN_PLATFORM 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_HWADDRESS__)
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

#else

// Block helpers: a block is 16 bytes at an address aligned to 16.
#if defined(SEC_SCAN_SSE2)
using SecBlock = __m128i;

inline SecBlock SecLoadBlock(uintptr_t at)
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(at));
}

// Bit i set when byte i is zero (16 bits, one per byte).
inline uint64_t SecZeroBits(SecBlock b)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128())));
}

inline SecBlock SecMinBlock(SecBlock a, SecBlock b)
{
    return _mm_min_epu8(a, b);
}

constexpr unsigned kSecBitsPerByte = 1;
#else
using SecBlock = uint8x16_t;

inline SecBlock SecLoadBlock(uintptr_t at)
{
    return vld1q_u8(reinterpret_cast<const uint8_t *>(at));
}

// Bits 4i..4i+3 set when byte i is zero: the compare result narrowed to
// four bits a byte, the usual stand-in for a byte mask on this target.
inline uint64_t SecZeroBits(SecBlock b)
{
    const uint8x8_t narrowed = vshrn_n_u16(vreinterpretq_u16_u8(vceqzq_u8(b)), 4);
    return vget_lane_u64(vreinterpret_u64_u8(narrowed), 0);
}

inline SecBlock SecMinBlock(SecBlock a, SecBlock b)
{
    return vminq_u8(a, b);
}

constexpr unsigned kSecBitsPerByte = 4;
#endif

// strnlen(s, max) for 1 <= max <= SEC_MAX_LEN.
inline size_t SecScanLength(const char *s, size_t max)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(s);
    const uintptr_t first = start & ~uintptr_t(15);
    const size_t skip = start - first; // bytes of the first block before s
    uint64_t bits = SecZeroBits(SecLoadBlock(first)) >> (skip * kSecBitsPerByte);
    size_t len = 0;
    if (bits == 0) {
        len = 16 - skip; // s + len is aligned from here on
        // Two blocks a round while the second still starts below max.
        while (len + 16 < max) {
            const SecBlock a = SecLoadBlock(start + len);
            const SecBlock b = SecLoadBlock(start + len + 16);
            if (SecZeroBits(SecMinBlock(a, b)) != 0) {
                bits = SecZeroBits(a);
                if (bits == 0) {
                    len += 16;
                    bits = SecZeroBits(b);
                }
                break;
            }
            len += 32;
        }
        if (bits == 0) {
            if (len >= max) {
                return max;
            }
            bits = SecZeroBits(SecLoadBlock(start + len)); // the last block starting below max
            if (bits == 0) {
                return max; // the block ends at or past max
            }
        }
    }
    len += static_cast<size_t>(__builtin_ctzll(bits)) / kSecBitsPerByte;
    return len < max ? len : max;
}

#endif

} // namespace quorvantis::bounded

#endif
