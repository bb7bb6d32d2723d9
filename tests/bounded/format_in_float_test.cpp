// %e %f %g and their l and L forms beside the platform's strtod and strtof:
// the double stored and errno as strtod leaves them for the same text, the
// float stored as strtof gives it, in every rounding mode and in a locale
// whose decimal point is ",".
#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <random>
#include <string>

#if __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>
#define QV_HAVE_FAST_FLOAT 1
#endif

#include "bounded/bounded.h"

// Generated strings per rounding mode: a million in to-nearest, where the
// library converts by itself; the other modes go to the platform and run a
// tenth. QUORVANTIS_SCAN_FLOAT_STRINGS overrides the count.
#ifndef QV_SCAN_FLOAT_STRINGS
#define QV_SCAN_FLOAT_STRINGS 1000000
#endif

namespace {

static_assert(LDBL_MANT_DIG >= DBL_MANT_DIG + 1, "midpoints of doubles are exact in long double");

uint64_t Bits(double d)
{
    uint64_t b;
    memcpy(&b, &d, sizeof(b));
    return b;
}

uint32_t Bits(float f)
{
    uint32_t b;
    memcpy(&b, &f, sizeof(b));
    return b;
}

// What strtod and strtof make of a text; fields is 0 when they convert
// nothing, and the destination then stays as it was (zero here).
struct Platform {
    int fields;
    double d;
    int dErrno;
    float f;
};

Platform AskPlatform(const char *text)
{
    Platform p{};
    char *end = nullptr;
    errno = 0;
    p.d = strtod(text, &end);
    p.dErrno = errno;
    p.f = strtof(text, nullptr);
    p.fields = end != text;
    if (p.fields == 0) {
        p = Platform{};
    }
    return p;
}

// Fields assigned by a scan: its -1 (input ended first) assigned none.
int Fields(int result)
{
    return result < 0 ? 0 : result;
}

// Compares one text through %lf, %Le, %g and, when wide, swscanf_s %lf;
// returns a description of the first difference, or "".
std::string Differences(const std::string &text, bool wide)
{
    const Platform p = AskPlatform(text.c_str());
    double d = 0;
    errno = 0;
    if (Fields(sscanf_s(text.c_str(), "%lf", &d)) != p.fields || Bits(d) != Bits(p.d) || errno != p.dErrno) {
        char got[64];
        snprintf(got, sizeof(got), "%a errno %d", d, errno);
        return "%lf gave " + std::string(got);
    }
    double l = 0;
    if (Fields(sscanf_s(text.c_str(), "%Le", &l)) != p.fields || Bits(l) != Bits(p.d)) {
        return "%Le differs";
    }
    float f = 0;
    errno = 0;
    if (Fields(sscanf_s(text.c_str(), "%g", &f)) != p.fields || Bits(f) != Bits(p.f) || errno != p.dErrno) {
        char got[64];
        snprintf(got, sizeof(got), "%a errno %d", static_cast<double>(f), errno);
        return "%g gave " + std::string(got);
    }
    if (wide) {
        const std::wstring w(text.begin(), text.end());
        double wd = 0;
        float wf = 0;
        errno = 0;
        if (Fields(swscanf_s(w.c_str(), L"%lf %f", &wd, &wf)) != p.fields || Bits(wd) != Bits(p.d) || errno != p.dErrno) {
            return "swscanf_s %lf differs";
        }
    }
    return "";
}

void ExpectSame(int line, const std::string &text)
{
    SCOPED_TRACE(testing::Message() << "line " << line << ": " << text);
    EXPECT_EQ(Differences(text, true), "");
}

// The strings at the edges: limits of both formats, halfway to overflow and
// to zero, and the two texts that a float read through a double got wrong.
const char *const kEdges[] = {
    "0", "-0", "0.000", "-0e-999999", "0e99999999999999999999", "1", "-1", "5e", "5e-", "1.", ".5", "-.5e1",
    "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623158079e308", "1.797693134862315807937e308",
    "1.7976931348623159e308", "1e308", "1e309", "1e400", "123456789e300",
    "2.2250738585072014e-308", "2.2250738585072011e-308", "2.2250738585072009e-308", "4.9406564584124654e-324",
    "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-320", "1e-400", "1e-99999999999",
    "3.4028234663852886e38", "3.4028235e38", "3.40282357e38", "3.4028236e38",
    "340282356779733661637539395458142568447.9999999999999999999",
    "340282356779733661637539395458142568448",
    "1.17549435e-38", "1.1754942e-38", "1.4e-45", "7e-46", "7.1e-46",
    ".7006492321624085354618647916449580656401309709382578858785341419448955413429304e-45",
    "9007199254740993", "9007199254740992.5", "9007199254740993.0000000000000000000001",
    "1.00000005960464477539062499", "1.000000059604644775390625", "1.00000005960464477539062501",
    "0.1", "0.2", "0.3", "3.14159265358979", "2.718281828459045235360287", "123456789012345678901234567890",
    "0.000000000000000000000000000000000000000000001234", "1e23", "8.589973e9", "4.35679e-10",
};

TEST(SscanfSFloat, EdgesMatchThePlatform)
{
    for (const char *text : kEdges) {
        ExpectSame(__LINE__, text);
    }
    std::string hundreds = "0." + std::string(300, '0') + "1" + std::string(400, '7') + "e300";
    ExpectSame(__LINE__, hundreds);
    ExpectSame(__LINE__, std::string(400, '9') + "e-400");
}

TEST(SscanfSFloat, AFloatIsRoundedOnce)
{
    float f = 0;
    EXPECT_EQ(sscanf_s("340282356779733661637539395458142568447.9999999999999999999", "%f", &f), 1);
    EXPECT_EQ(f, FLT_MAX);
    EXPECT_EQ(sscanf_s(".7006492321624085354618647916449580656401309709382578858785341419448955413429304e-45",
                       "%f", &f), 1);
    EXPECT_EQ(f, std::nextafter(0.0f, 1.0f));
    // Above the largest float but not the largest double: infinity, and
    // errno as strtod leaves it (untouched), not strtof's ERANGE.
    errno = 0;
    EXPECT_EQ(sscanf_s("1e39", "%f", &f), 1);
    EXPECT_TRUE(std::isinf(f));
    EXPECT_EQ(errno, 0);
    errno = 0;
    EXPECT_EQ(swscanf_s(L"1.00000005960464477539062501", L"%f", &f), 1);
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
}

class Random {
public:
    explicit Random(uint32_t seed) : rng_(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    uint64_t Bits64() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

std::string RandomDigits(Random *r, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('0' + r->Below(10));
    }
    return s;
}

// Sign, digits with a point somewhere, an exponent that puts the value
// anywhere in the double's range or, half of the time, near the float's.
std::string RandomDecimal(Random *r)
{
    std::string s = r->Below(4) == 0 ? "-" : r->Below(8) == 0 ? "+" : "";
    const int n = r->Below(20) == 0 ? r->Between(20, 400) : r->Between(1, 20);
    std::string digits = (r->Below(10) == 0 ? std::string(r->Between(1, 5), '0') : "") + RandomDigits(r, n);
    const int point = r->Below(3) == 0 ? -1 : r->Between(0, static_cast<int>(digits.size()));
    const int magnitude = r->Below(2) == 0 ? r->Between(-350, 330) : r->Between(-50, 45);
    if (point >= 0) {
        digits.insert(static_cast<size_t>(point), ".");
    }
    s += digits;
    const int exponent = magnitude - (point >= 0 ? point : static_cast<int>(digits.size()));
    if (exponent != 0 || r->Below(4) == 0) {
        s += r->Below(2) == 0 ? "e" : "E";
        s += exponent < 0 ? "-" : r->Below(2) == 0 ? "+" : "";
        s += std::to_string(std::abs(exponent));
    }
    return s;
}

// The exact decimal of x: mantissa digits without trailing zeros, "e", exponent.
std::string Exact(long double x)
{
    char text[900];
    snprintf(text, sizeof(text), "%.800Le", x);
    std::string s = text;
    const size_t e = s.find('e');
    size_t end = e;
    while (end > 0 && s[end - 1] == '0') {
        --end;
    }
    return s.substr(0, end) + s.substr(e);
}

// A halfway text, then one digit past it, or cut to 15 to 20 significant digits.
std::string AroundHalfway(Random *r, const std::string &exact)
{
    const size_t e = exact.find('e');
    switch (r->Below(3)) {
    case 0: return exact;
    case 1: return exact.substr(0, e) + std::to_string(1 + r->Below(9)) + exact.substr(e);
    default: {
        const size_t keep = std::min(e, static_cast<size_t>(r->Between(16, 21))); // "d." and 15-20 digits
        return exact.substr(0, keep) + exact.substr(e);
    }
    }
}

double RandomDouble(Random *r, bool near)
{
    const int exponent = near ? r->Between(1023 - 70, 1023 + 70) : r->Between(0, 2046);
    const uint64_t bits = uint64_t(exponent) << 52 | (r->Bits64() & ((uint64_t(1) << 52) - 1));
    double d;
    memcpy(&d, &bits, sizeof(d));
    return d;
}

float RandomFloat(Random *r)
{
    const uint32_t bits = static_cast<uint32_t>(r->Between(0, 253)) << 23 | (r->Bits64() & ((1u << 23) - 1));
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

std::string Generated(Random *r)
{
    char text[64];
    switch (r->Below(10)) {
    case 0: case 1: case 2: case 3: return RandomDecimal(r);
    case 4: case 5: { // halfway between neighbouring doubles
        const double d = RandomDouble(r, r->Below(5) != 0);
        const long double mid = (static_cast<long double>(d) + std::nextafter(d, INFINITY)) / 2;
        return AroundHalfway(r, Exact(mid));
    }
    case 6: case 7: { // halfway between neighbouring floats
        const float f = RandomFloat(r);
        const double mid = (static_cast<double>(f) + std::nextafter(f, INFINITY)) / 2;
        return AroundHalfway(r, Exact(mid));
    }
    case 8: { // a double or float as printers write it, 6 to 17 digits
        const double d = r->Below(2) == 0 ? RandomDouble(r, false) : RandomFloat(r);
        snprintf(text, sizeof(text), "%.*e", r->Between(5, 16), d);
        return text;
    }
    default: { // subnormals of both formats
        const uint64_t bits = r->Bits64() & ((uint64_t(1) << 52) - 1);
        double d;
        memcpy(&d, &bits, sizeof(d));
        if (r->Below(2) == 0) {
            d = std::ldexp(static_cast<double>(r->Bits64() & 0x7FFFFF), -149);
        }
        snprintf(text, sizeof(text), "%.*e", r->Between(1, 18), d);
        return text;
    }
    }
}

// The to-nearest run is cut into kShards tests of their own, so that ctest
// runs them side by side (an emulated build too, at the same count).
constexpr int kShards = 4;

long Strings(int mode)
{
    const char *count = getenv("QUORVANTIS_SCAN_FLOAT_STRINGS");
    const long n = count != nullptr ? atol(count) : QV_SCAN_FLOAT_STRINGS;
    return mode == FE_TONEAREST ? n / kShards : n / 10;
}

struct Run {
    int mode;
    int shard;
};

class SscanfSFloatModes : public testing::TestWithParam<Run> {};

// The edge strings and the generated run, every one through %lf %Le %g
// (every 16th through swscanf_s as well) and, in to-nearest, beside
// fast_float as a second oracle where its header is installed.
TEST_P(SscanfSFloatModes, GeneratedStringsMatchThePlatform)
{
    const int mode = GetParam().mode;
    const long strings = Strings(mode);
    printf("%ld generated strings in rounding mode %d\n", strings, mode);
    Random random(0x5eed + static_cast<uint32_t>(mode) + 977 * static_cast<uint32_t>(GetParam().shard));
    int failures = 0;
    long oracleChecks = 0;
    for (long i = 0; i < strings && failures < 20; ++i) {
        const bool edge = GetParam().shard == 0 && i < static_cast<long>(std::size(kEdges));
        const std::string text = edge ? kEdges[i] : Generated(&random);
        ASSERT_EQ(fesetround(mode), 0);
        const std::string difference = Differences(text, i % 16 == 0);
#if defined(QV_HAVE_FAST_FLOAT)
        double second = 0;
        bool oracleDiffers = false;
        if (mode == FE_TONEAREST && i % 4 == 0) {
            const char *begin = text.c_str() + (text[0] == '+');
            fast_float::from_chars(begin, text.c_str() + text.size(), second);
            oracleDiffers = Bits(second) != Bits(strtod(text.c_str(), nullptr));
            ++oracleChecks;
        }
#endif
        fesetround(FE_TONEAREST);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "\"" << text << "\": " << difference;
        }
#if defined(QV_HAVE_FAST_FLOAT)
        if (oracleDiffers) {
            ++failures;
            ADD_FAILURE() << "\"" << text << "\": the two oracles differ";
        }
#endif
    }
    if (mode == FE_TONEAREST) {
        printf("%ld of them also against fast_float\n", oracleChecks);
    }
}

INSTANTIATE_TEST_SUITE_P(RoundingModes, SscanfSFloatModes,
                         testing::Values(Run{FE_TONEAREST, 0}, Run{FE_TONEAREST, 1}, Run{FE_TONEAREST, 2},
                                         Run{FE_TONEAREST, 3}, Run{FE_UPWARD, 0}, Run{FE_DOWNWARD, 0},
                                         Run{FE_TOWARDZERO, 0}),
                         [](const testing::TestParamInfo<Run> &info) {
                             const std::string shard = std::to_string(info.param.shard);
                             switch (info.param.mode) {
                             case FE_TONEAREST: return "ToNearest" + shard;
                             case FE_UPWARD: return std::string("Upward");
                             case FE_DOWNWARD: return std::string("Downward");
                             default: return std::string("TowardZero");
                             }
                         });

// In a locale whose decimal point is ",", the text goes to strtod as it is:
// "1.5" reads as 1, and ".5" converts nothing.
TEST(SscanfSFloat, ACommaDecimalPointGoesToThePlatform)
{
    const std::string saved = setlocale(LC_NUMERIC, nullptr);
    // musl accepts every locale name, with "." for its decimal point.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr || strcmp(localeconv()->decimal_point, ",") != 0) {
        setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale de_DE.UTF-8 with a \",\" decimal point (.ci/install-deps generates it)";
    }
    double d = 7;
    float f = 7;
    EXPECT_EQ(sscanf_s("1.5", "%lf", &d), 1);
    EXPECT_EQ(d, strtod("1.5", nullptr));
    EXPECT_EQ(sscanf_s("2.5e1", "%f", &f), 1);
    EXPECT_EQ(f, strtof("2.5e1", nullptr));
    d = 7;
    EXPECT_EQ(sscanf_s(".5", "%lf", &d), -1); // input ended, nothing assigned
    EXPECT_EQ(d, 7);
    for (const char *text : kEdges) {
        ExpectSame(__LINE__, text);
    }
    setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
