// The powers of five 5^q for q in [kMinDecimalPower, kMaxDecimalPower], each as
// its most significant 128 bits (the top bit set), for the decimal-to-binary
// converter. Computed at compile time from exact big integers:
// - q >= 0: 5^q shifted left, or truncated, to 128 bits;
// - q < 0: the reciprocal 2^b / 5^-q with b = z + 127 (q >= -27) or
//   b = 2z + 128 (z the bit length of 5^-q), plus one, truncated to 128 bits,
//   so that w * 5^q is approximated from the 64-bit w in one or two products.
// 5^-342 is below the smallest subnormal double even times 10^19; 5^308
// times the largest mantissa is far above the largest finite double.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_DECIMAL_POWERS_H
#define QUORVANTIS_BOUNDED_INTERNAL_DECIMAL_POWERS_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvantis::bounded {

inline constexpr int kMinDecimalPower = -342;
inline constexpr int kMaxDecimalPower = 308;
inline constexpr size_t kDecimalPowerCount = kMaxDecimalPower - kMinDecimalPower + 1;

namespace decimal_powers_detail {

// An unsigned integer of kLimbs 32-bit limbs, least significant first: wide
// enough for 2^(2 * 795 + 128), the largest numerator of the reciprocals.
constexpr size_t kLimbs = 56;
struct Big {
    uint32_t limb[kLimbs] = {};
};

constexpr size_t BitLength(const Big &x)
{
    for (size_t i = kLimbs; i-- > 0;) {
        if (x.limb[i] != 0) {
            size_t bits = 32;
            while ((x.limb[i] >> (bits - 1)) == 0) {
                --bits;
            }
            return i * 32 + bits;
        }
    }
    return 0;
}

constexpr uint32_t Bit32(const Big &x, size_t from) // 32 bits from bit `from` up
{
    const size_t i = from / 32;
    const size_t s = from % 32;
    uint64_t v = i < kLimbs ? x.limb[i] : 0;
    if (s != 0 && i + 1 < kLimbs) {
        v |= uint64_t(x.limb[i + 1]) << 32;
    }
    return static_cast<uint32_t>(v >> s);
}

// Bits [from, from + 128) of x as {high, low}; bits below 0 read as zero.
constexpr void Window(const Big &x, long from, uint64_t *high, uint64_t *low)
{
    uint32_t w[4] = {};
    for (int k = 0; k < 4; ++k) {
        const long at = from + 32L * k;
        if (at >= 0) {
            w[k] = Bit32(x, static_cast<size_t>(at));
        } else if (at > -32) {
            w[k] = x.limb[0] << static_cast<unsigned>(-at);
        }
    }
    *low = uint64_t(w[1]) << 32 | w[0];
    *high = uint64_t(w[3]) << 32 | w[2];
}

constexpr void MultiplyBy5(Big *x)
{
    uint64_t carry = 0;
    for (size_t i = 0; i < kLimbs; ++i) {
        const uint64_t v = uint64_t(x->limb[i]) * 5 + carry;
        x->limb[i] = static_cast<uint32_t>(v);
        carry = v >> 32;
    }
}

constexpr void DivideBy5(Big *x)
{
    uint64_t rest = 0;
    for (size_t i = kLimbs; i-- > 0;) {
        const uint64_t v = rest << 32 | x->limb[i];
        x->limb[i] = static_cast<uint32_t>(v / 5);
        rest = v % 5;
    }
}

constexpr void AddOne(Big *x)
{
    for (size_t i = 0; i < kLimbs && ++x->limb[i] == 0; ++i) {
    }
}

// floor(2^b / 5^k) = floor(floor(2^kTop / 5^k) / 2^(kTop - b)), kept exact by
// dividing 2^kTop by 5 once per step.
constexpr size_t kTop = kLimbs * 32 - 1;

constexpr std::array<uint64_t, 2 * kDecimalPowerCount> Table()
{
    std::array<uint64_t, 2 * kDecimalPowerCount> table{};
    Big power; // 5^q
    power.limb[0] = 1;
    for (int q = 0; q <= kMaxDecimalPower; ++q) {
        const size_t at = 2 * static_cast<size_t>(q - kMinDecimalPower);
        Window(power, static_cast<long>(BitLength(power)) - 128, &table[at], &table[at + 1]);
        MultiplyBy5(&power);
    }
    Big quotient; // floor(2^kTop / 5^k)
    quotient.limb[kTop / 32] = uint32_t(1) << (kTop % 32);
    power = Big{};
    power.limb[0] = 1;
    for (int k = 1; k <= -kMinDecimalPower; ++k) {
        DivideBy5(&quotient);
        MultiplyBy5(&power);
        const size_t z = BitLength(power);
        const size_t b = k <= 27 ? z + 127 : 2 * z + 128;
        // c = floor(2^b / 5^k) + 1, then its top 128 bits.
        Big c;
        const size_t shift = kTop - b;
        for (size_t i = 0; i < kLimbs; ++i) {
            c.limb[i] = Bit32(quotient, shift + 32 * i);
        }
        AddOne(&c);
        const size_t at = 2 * static_cast<size_t>(-k - kMinDecimalPower);
        const size_t length = BitLength(c);
        Window(c, static_cast<long>(length) - 128, &table[at], &table[at + 1]);
    }
    return table;
}

} // namespace decimal_powers_detail

// {high, low} of 5^q at 2 * (q - kMinDecimalPower).
inline constexpr std::array<uint64_t, 2 * kDecimalPowerCount> kDecimalPowers = decimal_powers_detail::Table();

} // namespace quorvantis::bounded

#endif
