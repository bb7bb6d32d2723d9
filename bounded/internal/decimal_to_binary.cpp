#include "bounded/internal/decimal_to_binary.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bounded/internal/decimal_powers.h"
#include "bounded/internal/float_environment.h"

namespace quorvantis::bounded {
namespace {

using Wide = unsigned __int128;

// The value is (negative ? -1 : 1) * (w + something in [0, 1) when
// truncated) * 10^q.
struct Decimal {
    uint64_t w = 0;
    int64_t q = 0;
    bool negative = false;
    bool truncated = false; // a non-zero digit beyond the first 19 significant ones
};

constexpr int kMaxDigits = 19;           // 10^19 - 1 < 2^64
constexpr int64_t kExponentCap = 1 << 28; // far past every power that matters

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Whether the 8 bytes of v (in memory order, little-endian) are all digits:
// each byte's high half is 3, and adding 6 does not carry out of its low half.
inline bool EightDigits(uint64_t v)
{
    constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0;
    return ((v & high) | (((v + 0x0606060606060606) & high) >> 4)) == 0x3333333333333333;
}

// The value of 8 digits, the first in memory the most significant: digit
// pairs, then pairs of pairs, then the two halves, each step one multiply.
inline uint64_t EightDigitsValue(uint64_t v)
{
    v -= 0x3030303030303030;
    v = v * 10 + (v >> 8);
    return ((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
            ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >> 32;
}

// Eight digits at once while they fit both the text and w.
inline int TakeEightDigits(const char *&p, const char *end, uint64_t *w, int digits)
{
    int taken = 0;
    uint64_t chunk;
    while (digits + taken + 8 <= kMaxDigits && end - p >= 8 && (memcpy(&chunk, p, 8), EightDigits(chunk))) {
        *w = *w * 100000000 + EightDigitsValue(chunk);
        p += 8;
        taken += 8;
    }
    return taken;
}

// The engine's text has the grammar above, so no other character occurs;
// end is its terminator. Leading zeros count for nothing; digits past the
// 19th only for the exponent (before the point) and for the truncation.
Decimal ParseDecimal(const char *p, const char *end)
{
    Decimal d;
    d.negative = *p == '-';
    p += d.negative;
    while (*p == '0') {
        ++p;
    }
    uint64_t w = 0;
    int digits = 0;
    int64_t q = 0;
    bool truncated = false;
    digits += TakeEightDigits(p, end, &w, digits);
    for (; digits < kMaxDigits && IsDigit(*p); ++p, ++digits) {
        w = w * 10 + static_cast<unsigned>(*p - '0');
    }
    const char *beyond = p; // integer digits past the 19th raise the exponent
    for (; IsDigit(*p); ++p) {
        truncated |= *p != '0';
    }
    q += p - beyond;
    if (*p == '.') {
        ++p;
        if (digits == 0) {
            const char *zeros = p;
            while (*p == '0') {
                ++p;
            }
            q -= p - zeros;
        }
        const char *fraction = p;
        digits += TakeEightDigits(p, end, &w, digits);
        for (; digits < kMaxDigits && IsDigit(*p); ++p, ++digits) {
            w = w * 10 + static_cast<unsigned>(*p - '0');
        }
        q -= p - fraction;
        for (; IsDigit(*p); ++p) {
            truncated |= *p != '0';
        }
    }
    if (*p == 'e') {
        ++p;
        const bool down = *p == '-';
        p += down;
        // An exponent without digits is no exponent: strtod stops before the 'e'.
        int64_t e = 0;
        for (; IsDigit(*p); ++p) {
            if (e < kExponentCap) {
                e = e * 10 + (*p - '0');
            }
        }
        q += down ? -e : e;
    }
    d.w = w;
    d.q = q;
    d.truncated = truncated;
    return d;
}

struct DoubleFormat {
    using Bits = uint64_t;
    static constexpr int kMantissaBits = 52;
    static constexpr int kMinExponent = -1023;
    static constexpr int kInfinitePower = 0x7FF;
    static constexpr int kMinPower = -342; // below: zero even for 19 digits
    static constexpr int kMaxPower = 308;  // above: infinity
    static constexpr int kMinRoundToEven = -4;
    static constexpr int kMaxRoundToEven = 23;
};

struct FloatFormat {
    using Bits = uint32_t;
    static constexpr int kMantissaBits = 23;
    static constexpr int kMinExponent = -127;
    static constexpr int kInfinitePower = 0xFF;
    static constexpr int kMinPower = -65;
    static constexpr int kMaxPower = 38;
    static constexpr int kMinRoundToEven = -17;
    static constexpr int kMaxRoundToEven = 10;
};

// w * 5^q to the precision the format needs: the first product of w with the
// top 64 bits of the power, and the second with the next 64 bits only when
// the bits that decide the rounding could still change.
template <class Format>
void MultiplyByPower(int64_t q, uint64_t w, uint64_t *high, uint64_t *low)
{
    const size_t at = 2 * static_cast<size_t>(q - kMinDecimalPower);
    Wide first = Wide(w) * kDecimalPowers[at];
    uint64_t firstHigh = static_cast<uint64_t>(first >> 64);
    uint64_t firstLow = static_cast<uint64_t>(first);
    constexpr uint64_t mask = ~uint64_t(0) >> (Format::kMantissaBits + 3);
    if ((firstHigh & mask) == mask) {
        const uint64_t second = static_cast<uint64_t>((Wide(w) * kDecimalPowers[at + 1]) >> 64);
        firstLow += second;
        firstHigh += second > firstLow;
    }
    *high = firstHigh;
    *low = firstLow;
}

// The bits of the nearest normal number to w * 10^q (w > 0), or false when
// that cannot be decided here, or the result is not a normal number clear of
// the range's ends (where C libraries differ in what they report in errno).
template <class Format>
bool EiselLemire(int64_t q, uint64_t w, typename Format::Bits *bits)
{
    if (q < Format::kMinPower || q > Format::kMaxPower) {
        return false;
    }
    const int lz = __builtin_clzll(w);
    w <<= lz;
    uint64_t high = 0;
    uint64_t low = 0;
    MultiplyByPower<Format>(q, w, &high, &low);
    // The truncated power leaves w * 5^q unknown within one unit of low: when
    // low is all ones the carry may be missing, unless 5^q is exact in 128 bits.
    if (low == ~uint64_t(0) && (q < -27 || q > 55)) {
        return false;
    }
    const int upper = static_cast<int>(high >> 63);
    const int shift = upper + 64 - Format::kMantissaBits - 3;
    uint64_t mantissa = high >> shift;
    // floor(log2(10^q)) + 63, as ((152170 + 65536) * q) >> 16 gives it for |q| < 1700.
    int64_t power2 = (((152170 + 65536) * q) >> 16) + 63 + upper - lz - Format::kMinExponent;
    if (power2 <= 0) {
        return false;
    }
    // Exactly halfway: w * 5^q has no bits below the kept ones and q is
    // where 5^q is exact enough to say so; round to even.
    if (low <= 1 && q >= Format::kMinRoundToEven && q <= Format::kMaxRoundToEven && (mantissa & 3) == 1 &&
        (mantissa << shift) == high) {
        mantissa &= ~uint64_t(1);
    }
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (uint64_t(2) << Format::kMantissaBits)) {
        mantissa = uint64_t(1) << Format::kMantissaBits;
        ++power2;
    }
    mantissa &= ~(uint64_t(1) << Format::kMantissaBits);
    if (power2 < 2 || power2 > Format::kInfinitePower - 2) {
        return false;
    }
    *bits = static_cast<typename Format::Bits>(uint64_t(power2) << Format::kMantissaBits | mantissa);
    return true;
}

// The value of d in Format, decided here; false sends the text to the platform.
template <class Format, class Value>
bool ConvertExactly(const Decimal &d, Value *value)
{
    using Bits = typename Format::Bits;
    constexpr Bits sign = Bits(1) << (sizeof(Bits) * 8 - 1);
    Bits bits = 0;
    if (d.w != 0) {
        if (!EiselLemire<Format>(d.q, d.w, &bits)) {
            return false;
        }
        // The digits cut off put the value in [w, w + 1) * 10^q: decided
        // when both ends give the same number.
        Bits above = 0;
        if (d.truncated && (!EiselLemire<Format>(d.q, d.w + 1, &above) || above != bits)) {
            return false;
        }
    }
    bits |= d.negative ? sign : 0;
    memcpy(value, &bits, sizeof(bits));
    return true;
}

bool PlatformDouble(const char *text, double *value)
{
    char *end = nullptr;
    const double converted = strtod(text, &end);
    if (end == text) {
        return false;
    }
    *value = converted;
    return true;
}

} // namespace

bool SecDecimalToDouble(const char *text, size_t length, double *value)
{
    if (FloatEnvironmentIsExact() && ConvertExactly<DoubleFormat>(ParseDecimal(text, text + length), value)) {
        return true;
    }
    return PlatformDouble(text, value);
}

bool SecDecimalToFloat(const char *text, size_t length, float *value)
{
    const bool exact = FloatEnvironmentIsExact();
    // A normal float is a normal double far inside its range, where strtod
    // leaves errno alone.
    const char *end = text + length;
    if (exact && ConvertExactly<FloatFormat>(ParseDecimal(text, end), value)) {
        return true;
    }
    double ignored = 0;
    if (!(exact && ConvertExactly<DoubleFormat>(ParseDecimal(text, end), &ignored)) && !PlatformDouble(text, &ignored)) {
        return false;
    }
    // errno is strtod's (set just above, or left alone); strtof gives the value.
    const int strtodErrno = errno;
    *value = strtof(text, nullptr);
    errno = strtodErrno;
    return true;
}

} // namespace quorvantis::bounded
