// Integer digits produced from the right into a fixed stack buffer; no heap,
// no platform formatting.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_INT_DIGITS_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_INT_DIGITS_H

#include <cstdint>

#include "bounded/internal/format_tables.h"

namespace quorvantis::bounded {

namespace detail {
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
} // namespace detail

template <class Char>
class IntDigits {
public:
    // Max size: the capped precision of 512 digits. The octal leading zero is
    // only added when the first digit is not 0, so it never goes past that,
    // and a 64-bit value has at most 22 octal digits.
    static constexpr int kCapacity = kMaxIntPrecision;

    // base is 8, 10 or 16; digits is kLowerDigits or kUpperDigits. A value of
    // 0 produces no digits.
    void Format(uint64_t value, unsigned base, const char *digits)
    {
        Char *out = buffer_ + kCapacity;
        if (base == 10) {
            while (value > 0xFFFFFFFFu) {  // 64-bit division only while it is needed
                const unsigned pair = static_cast<unsigned>(value % 100) * 2;
                value /= 100;
                out = PutPair(out, pair);
            }
            auto small = static_cast<uint32_t>(value);
            while (small >= 100) {
                const unsigned pair = (small % 100) * 2;
                small /= 100;
                out = PutPair(out, pair);
            }
            if (small >= 10) {
                out = PutPair(out, small * 2);
            } else if (small > 0) {
                *--out = static_cast<Char>('0' + small);
            }
        } else {
            const unsigned shift = base == 16 ? 4 : 3;
            const uint64_t mask = base - 1;
            for (; value != 0; value >>= shift) {
                *--out = static_cast<Char>(digits[value & mask]);
            }
        }
        begin_ = static_cast<int>(out - buffer_);
    }

    // Left-pads with '0' to count digits; count is at most kCapacity.
    void ZeroPadTo(int count)
    {
        while (Length() < count) {
            buffer_[--begin_] = Char('0');
        }
    }

    void PrependZero()
    {
        if (begin_ > 0) {
            buffer_[--begin_] = Char('0');
        }
    }

    int Length() const { return kCapacity - begin_; }
    const Char *Data() const { return buffer_ + begin_; }
    Char First() const { return buffer_[begin_]; }  // only when Length() > 0

private:
    static Char *PutPair(Char *out, unsigned pair)
    {
        if constexpr (sizeof(Char) == 1) {
            // One 2-byte move: clang does not merge the two byte copies on aarch64.
            __builtin_memcpy(out - 2, detail::kDigitPairs + pair, 2);
        } else {
            out[-1] = static_cast<Char>(detail::kDigitPairs[pair + 1]);
            out[-2] = static_cast<Char>(detail::kDigitPairs[pair]);
        }
        return out - 2;
    }

    Char buffer_[kCapacity];
    int begin_ = kCapacity;
};

} // namespace quorvantis::bounded

#endif
