/*
 * Integer accumulation and finishing of the formatted-input engines.
 *
 * Digits go into an unsigned 64-bit accumulator; beyondMax records that a
 * digit no longer fitted. Finishing applies sign and overflow by destination:
 *   %d   of 99999999999999999999  -> -1        %d   of -99999999999999999999 -> 0
 *   %lld of 99999999999999999999  -> INT64_MAX  %lld of -99999999999999999999 -> INT64_MIN
 *   %u   of -5                    -> 4294967291
 * Values that fit in 64 bits but not in the destination keep their low bits.
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_NUMBER_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_NUMBER_H

#include <stdint.h>

namespace quorvantis {
namespace bounded {

struct ScanNumber {
    uint64_t value = 0;
    bool beyondMax = false;
    bool negative = false;
};

constexpr uint64_t SCAN_SIGN_BIT = 0x8000000000000000ULL;

inline void SecDecodeNumberHex(ScanNumber *n, unsigned digit)
{
    if (n->value > 0x0FFFFFFFFFFFFFFFULL) {
        n->beyondMax = true;
    }
    n->value = n->value * 16 + digit;
}

inline void SecDecodeNumberOctal(ScanNumber *n, unsigned digit)
{
    if (n->value > 0x1FFFFFFFFFFFFFFFULL) {
        n->beyondMax = true;
    }
    n->value = n->value * 8 + digit;
}

inline void SecDecodeNumberDecimal(ScanNumber *n, unsigned digit)
{
    constexpr uint64_t tenth = 0x1999999999999999ULL; // UINT64_MAX / 10
    if (n->value > tenth || (n->value == tenth && digit > 5)) {
        n->beyondMax = true;
    }
    n->value = n->value * 10 + digit;
}

// 64-bit destinations (is64Bit). isSigned: the letter was d or i.
inline uint64_t SecFinishNumber64(const ScanNumber &n, bool isSigned)
{
    if (isSigned) {
        if (!n.negative) {
            return (n.value >= SCAN_SIGN_BIT || n.beyondMax) ? 0x7FFFFFFFFFFFFFFFULL : n.value;
        }
        return (n.value > SCAN_SIGN_BIT || n.beyondMax) ? SCAN_SIGN_BIT : 0 - n.value;
    }
    if (n.beyondMax) {
        return UINT64_MAX;
    }
    return n.negative ? 0 - n.value : n.value;
}

// int, short and char destinations; numberWidth as in the conversion record.
inline uint64_t SecFinishNumber(const ScanNumber &n, bool isSigned, int numberWidth)
{
    if (numberWidth == 1) {
        if (isSigned) {
            if (!n.negative) {
                return (n.value >= SCAN_SIGN_BIT || n.beyondMax) ? UINT64_MAX : n.value;
            }
            if (n.value > SCAN_SIGN_BIT || n.beyondMax) {
                return 0;
            }
            return static_cast<uint32_t>(0U - static_cast<uint32_t>(n.value));
        }
        if (!n.negative) {
            return n.beyondMax ? 0xFFFFFFFFULL : n.value;
        }
        if (n.beyondMax) {
            return UINT64_MAX;
        }
        if (n.value > 0x100000000ULL) {
            return 0xFFFFFFFFULL;
        }
        return static_cast<uint32_t>(0U - static_cast<uint32_t>(n.value));
    }
    if (isSigned) {
        uint64_t value;
        if (!n.negative) {
            value = n.value >= SCAN_SIGN_BIT ? 0x7FFFFFFFFFFFFFFFULL : n.value;
            return n.beyondMax ? UINT64_MAX : value;
        }
        value = n.value > SCAN_SIGN_BIT ? SCAN_SIGN_BIT : 0 - n.value;
        return n.beyondMax ? 0 : value;
    }
    if (n.beyondMax) {
        return UINT64_MAX;
    }
    return n.negative ? 0 - n.value : n.value;
}

} // namespace bounded
} // namespace quorvantis

#endif
