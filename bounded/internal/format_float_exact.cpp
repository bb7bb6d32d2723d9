#include "bounded/internal/format_float_exact.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bounded/internal/format_int_digits.h"
#include "bounded/internal/inline_mem.h"

// std::to_chars with a precision for double: libstdc++ announces it,
// libc++ has had it since 14 without announcing it.
#if defined(__cpp_lib_to_chars) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
#define QV_FLOAT_TO_CHARS 1
#else
#define QV_FLOAT_TO_CHARS 0
#endif

namespace quorvantis::bounded {
namespace {

using Wide = unsigned __int128;

template <size_t kCount>
constexpr std::array<uint64_t, kCount> Powers(uint64_t base)
{
    std::array<uint64_t, kCount> powers{};
    uint64_t p = 1;
    for (size_t i = 0; i < kCount; ++i) {
        powers[i] = p;
        p *= base;
    }
    return powers;
}

// Powers of five up to the largest below 2^64, and of ten up to 10^19.
constexpr int kMaxPow5 = 27;
constexpr std::array<uint64_t, kMaxPow5 + 1> kPow5 = Powers<kMaxPow5 + 1>(5);
constexpr std::array<uint64_t, 20> kPow10 = Powers<20>(10);

int BitLength(uint64_t v)
{
    return v == 0 ? 0 : 64 - __builtin_clzll(v);
}

int BitLength(Wide v)
{
    const auto high = static_cast<uint64_t>(v >> 64);
    return high != 0 ? 64 + BitLength(high) : BitLength(static_cast<uint64_t>(v));
}

// round(m * 2^twos * 10^q) with ties to even, into out, while it can be
// done exactly in 128 bits: 5^|q| below 2^64, the scaled numerator and
// denominator below 2^128, the result below 2^64. Every step is an integer
// operation, so the text is the exact decimal value correctly rounded, as
// the platform prints it in the to-nearest mode. Inlined: its callers keep
// the registers it needs saved already.
__attribute__((always_inline)) inline bool RoundScaled(uint64_t m, int twos, int q, uint64_t &out)
{
    if (q > kMaxPow5 || q < -kMaxPow5) {
        return false;
    }
    twos += q;  // 10^q = 5^q * 2^q
    Wide num = m;
    Wide den = 1;
    if (q >= 0) {
        num *= kPow5[q];
    } else {
        den = kPow5[-q];
    }
    if (twos >= 0) {
        if (BitLength(num) + twos > 128) {
            return false;
        }
        num <<= twos;
    } else {
        if (BitLength(den) - twos > 127) {
            return false;
        }
        den <<= -twos;
    }
    Wide quotient;
    Wide remainder;
    if (q >= 0) {  // den is a power of two
        quotient = twos < 0 ? num >> -twos : num;
        remainder = num & (den - 1);
    } else if ((num >> 64) == 0 && (den >> 64) == 0) {
        quotient = static_cast<uint64_t>(num) / static_cast<uint64_t>(den);
        remainder = static_cast<uint64_t>(num) % static_cast<uint64_t>(den);
    } else {
        quotient = num / den;
        remainder = num % den;
    }
    const Wide rest = den - remainder;
    if (remainder > rest || (remainder == rest && (quotient & 1) != 0)) {
        ++quotient;
    }
    if ((quotient >> 64) != 0) {
        return false;
    }
    out = static_cast<uint64_t>(quotient);
    return true;
}

// Digit runs are short; most are copied without a call.
__attribute__((always_inline)) inline void CopyDigits(char *out, const char *digits, size_t count)
{
    if (count == 0) {
        return;
    }
    if (count <= kSecCopySmallMax) {
        SecCopySmall(out, digits, count);
    } else {
        memcpy(out, digits, count);
    }
}

// The decimal digits of n, at least minDigits of them (zeros in front, at
// most IntDigits' capacity), into out, with a point before the last fraction
// of them when fraction is not 0 (fraction is below their count); returns the
// characters written. The point goes in as the digits are copied, so no text
// is moved after. Inlined: a call costs more than its digits.
__attribute__((always_inline)) inline size_t PutDigits(uint64_t n, int minDigits, char *out, size_t fraction = 0)
{
    IntDigits<char> digits;
    digits.Format(n, 10, kLowerDigits);
    digits.ZeroPadTo(minDigits);
    const auto count = static_cast<size_t>(digits.Length());
    if (fraction == 0) {
        CopyDigits(out, digits.Data(), count);
        return count;
    }
    const size_t integers = count - fraction;
    CopyDigits(out, digits.Data(), integers);
    out[integers] = '.';
    CopyDigits(out + integers + 1, digits.Data() + integers, fraction);
    return count + 1;
}

// "e+05", "e-123": the sign and at least two digits.
size_t PutExponent(int exponent, char *out)
{
    out[0] = 'e';
    out[1] = exponent < 0 ? '-' : '+';
    return 2 + PutDigits(static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), 2, out + 2);
}

// A value as m * 2^twos, m below 2^53.
struct Binary {
    uint64_t m;
    int twos;
};

Binary Decompose(double value)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    if (field == 0) {
        return {fraction, -1074};
    }
    return {fraction | (uint64_t{1} << 52), field - 1075};
}

// The significant digits of a nonzero value rounded to digits of them
// (1 to 19), and the decimal exponent of the first: 6.02e23 to 3 digits is
// 602 and 23. The binary exponent gives the decimal one or one less; a
// rounding that carries into a new digit adds one more.
bool RoundSignificant(const Binary &v, int digits, uint64_t &n, int &exponent)
{
    const int log2 = v.twos + BitLength(v.m) - 1;
    // floor(log2 * log10(2)), exact for every log2 of a double
    exponent = log2 >= 0 ? (log2 * 78913) >> 18 : -((-log2 * 78913 + (1 << 18) - 1) >> 18);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!RoundScaled(v.m, v.twos, digits - 1 - exponent, n)) {
            return false;
        }
        if (n < kPow10[digits]) {
            return true;
        }
        ++exponent;
    }
    return false;
}

// f: the digits of round(v * 10^precision) with the point before the last
// precision of them.
size_t FixedText(const Binary &v, int precision, bool alternate, char *out)
{
    uint64_t n = 0;
    if (v.m != 0 && !RoundScaled(v.m, v.twos, precision, n)) {
        return 0;
    }
    const size_t length = PutDigits(n, precision + 1, out, static_cast<size_t>(precision));
    if (precision == 0 && alternate) {
        out[length] = '.';
        return length + 1;
    }
    return length;
}

// e: d.ddd followed by the exponent.
size_t ScientificText(uint64_t n, int exponent, int precision, bool alternate, char *out)
{
    const size_t length = PutDigits(n, precision + 1, out + 1);
    out[0] = out[1];
    size_t at = 1;
    if (precision > 0 || alternate) {
        out[at++] = '.';
    }
    at += length - 1;
    return at + PutExponent(exponent, out + at);
}

// Drops the zeros that end the fraction of out[0, length), which holds a
// point, and the point with them when nothing is left behind it.
size_t TrimFraction(const char *out, size_t length)
{
    while (out[length - 1] == '0') {
        --length;
    }
    return out[length - 1] == '.' ? length - 1 : length;
}

// g without '#': precision significant digits (at least one) in the style
// of f when the exponent is -4 up to below the precision, else of e, with
// the fraction's trailing zeros dropped.
size_t GeneralText(const Binary &v, int precision, char *out)
{
    const int digits = precision == 0 ? 1 : precision;
    if (digits > 19) {
        return 0;
    }
    uint64_t n = 0;
    int exponent = 0;
    if (v.m != 0 && !RoundSignificant(v, digits, n, exponent)) {
        return 0;
    }
    if (exponent < -4 || exponent >= digits) {
        char *end = out + ScientificText(n, exponent, digits - 1, false, out);
        char *mark = static_cast<char *>(memchr(out, 'e', static_cast<size_t>(end - out)));
        const auto kept = static_cast<size_t>(mark - out);
        const size_t mantissa = digits > 1 ? TrimFraction(out, kept) : kept;  // one digit has no point
        memmove(out + mantissa, mark, static_cast<size_t>(end - mark));
        return mantissa + static_cast<size_t>(end - mark);
    }
    size_t length;
    if (exponent >= 0) {
        // n has exactly digits digits, exponent + 1 of them before the point.
        const auto fraction = static_cast<size_t>(digits - exponent - 1);
        length = PutDigits(n, digits, out, fraction);
        if (fraction == 0) {
            return length;
        }
    } else {
        const auto zeros = static_cast<size_t>(-exponent - 1);
        out[0] = '0';
        out[1] = '.';
        memset(out + 2, '0', zeros);
        length = 2 + zeros + PutDigits(n, digits, out + 2 + zeros);
    }
    return TrimFraction(out, length);
}

// The cases the integer scaling cannot take (very large or small values,
// long precisions), through the standard library's exact conversion.
size_t StandardText(double magnitude, char conversion, int precision, bool alternate, char *out)
{
#if QV_FLOAT_TO_CHARS
    const std::chars_format format = conversion == 'f'   ? std::chars_format::fixed
                                     : conversion == 'e' ? std::chars_format::scientific
                                                         : std::chars_format::general;
    const std::to_chars_result r = std::to_chars(out, out + kExactFloatCapacity - 1, magnitude, format, precision);
    if (r.ec != std::errc()) {
        return 0;
    }
    auto length = static_cast<size_t>(r.ptr - out);
    if (alternate && precision == 0) {  // f and e only: the point stays
        const size_t at = conversion == 'f' ? length : 1;
        memmove(out + at + 1, out + at, length - at);
        out[at] = '.';
        ++length;
    }
    return length;
#else
    (void)magnitude, (void)conversion, (void)precision, (void)alternate, (void)out;
    return 0;
#endif
}

} // namespace

size_t ExactFloatText(double value, char conversion, int precision, bool alternate, char *out)
{
    const char lower = static_cast<char>(conversion | 0x20);
    if (!std::isfinite(value) || (lower == 'g' && alternate)) {
        return 0;
    }
    const double magnitude = std::fabs(value);
    const Binary v = Decompose(magnitude);
    size_t length = 0;
    switch (lower) {
    case 'f': length = FixedText(v, precision, alternate, out); break;
    case 'e':
        if (v.m == 0) {
            length = ScientificText(0, 0, precision, alternate, out);
        } else if (precision < 19) {
            uint64_t n = 0;
            int exponent = 0;
            if (RoundSignificant(v, precision + 1, n, exponent)) {
                length = ScientificText(n, exponent, precision, alternate, out);
            }
        }
        break;
    default: length = GeneralText(v, precision, out); break;
    }
    if (length == 0) {
        length = StandardText(magnitude, lower, precision, alternate, out);
    }
    if (conversion == 'E' || conversion == 'G') {
        char *e = static_cast<char *>(memchr(out, 'e', length));
        if (e != nullptr) {
            *e = 'E';
        }
    }
    return length;
}

} // namespace quorvantis::bounded
