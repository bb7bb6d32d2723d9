// Floating conversions through both engines: size markers that mean nothing
// to a double, and the conditions under which the library's own rendering
// must give way to the platform's.
#include <locale.h>

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "bounded/bounded.h"

// Conversions in the differential test. The default build runs at least a
// million; sanitizer builds run fewer, so do emulated ones (their build
// defines the count), and QUORVANTIS_FLOAT_DIFF_CASES overrides either.
#ifndef QV_FLOAT_DIFF_CASES
#if defined(__SANITIZE_ADDRESS__)
#define QV_FLOAT_DIFF_CASES 200000
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_FLOAT_DIFF_CASES 200000
#endif
#endif
#endif
#ifndef QV_FLOAT_DIFF_CASES
#define QV_FLOAT_DIFF_CASES 1000000
#endif

namespace {

constexpr size_t kBuf = 128;

// One conversion through both engines; a shape with '*' takes width 9 and
// precision 2 from the arguments.
struct Formatted {
    int narrowResult;
    std::string narrow;
    int wideResult;
    std::wstring wide;
};

Formatted FormatBoth(const std::string &format, bool stars, double value)
{
    char narrow[kBuf];
    wchar_t wide[kBuf];
    const std::wstring wideFormat(format.begin(), format.end());
    Formatted out{};
    if (stars) {
        out.narrowResult = sprintf_s(narrow, kBuf, format.c_str(), 9, 2, value);
        out.wideResult = swprintf_s(wide, kBuf, wideFormat.c_str(), 9, 2, value);
    } else {
        out.narrowResult = sprintf_s(narrow, kBuf, format.c_str(), value);
        out.wideResult = swprintf_s(wide, kBuf, wideFormat.c_str(), value);
    }
    out.narrow = narrow;
    out.wide = wide;
    return out;
}

TEST(FormatOutFloat, SizeMarkersLeaveADoubleAsWithout)
{
    const char *const markers[] = {"I32", "I64", "h", "hh", "l", "ll", "j", "z", "Z", "t", "w", "N", "hI32", "I64I32"};
    // Flags, width and precision in front of the marker; '*' takes arguments.
    const char *const shapes[] = {"", "5.2", "-+12.3", "#08.0", " .1", "*.*", "*5.*3"};
    // A conversion that ends the format is read differently from one
    // followed by text, so both stand in every row.
    const char *const tails[] = {"", "|"};
    const double values[] = {1.0, -2.5, 6.02214076e23};
    for (const char *marker : markers) {
        for (const char *shape : shapes) {
            for (const char letter : std::string("eEfFgG")) {
                for (const char *tail : tails) {
                    for (const double value : values) {
                        const bool stars = std::string(shape).find('*') != std::string::npos;
                        const std::string plain = std::string("%") + shape + letter + tail;
                        const std::string marked = std::string("%") + shape + marker + letter + tail;
                        SCOPED_TRACE(testing::Message() << '"' << marked << "\" of " << value);
                        const Formatted expected = FormatBoth(plain, stars, value);
                        const Formatted actual = FormatBoth(marked, stars, value);
                        ASSERT_GT(expected.narrowResult, 0);
                        EXPECT_EQ(actual.narrowResult, expected.narrowResult);
                        EXPECT_EQ(actual.narrow, expected.narrow);
                        EXPECT_EQ(actual.wideResult, expected.wideResult);
                        EXPECT_TRUE(actual.wide == expected.wide);
                        EXPECT_TRUE(expected.wide == std::wstring(expected.narrow.begin(), expected.narrow.end()));
                    }
                }
            }
        }
    }
}

// A fixed-seed generator (splitmix64), so a failure repeats.
class Random {
public:
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_ = 15;
};

double FromBits(uint64_t bits)
{
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

// Values where a rendering goes wrong first: exact halfway cases, the
// neighbours of powers of ten and two, plain decimals, integers, and any
// bit pattern at all (subnormals, infinities and NaNs among them).
double MakeValue(Random &random)
{
    double v = 0;
    switch (random.Below(8)) {
    case 0: return FromBits(random.Next());
    case 1: v = std::ldexp(static_cast<double>(2 * (random.Next() >> 40) + 1), -1 - random.Below(40)); break;
    case 2: v = static_cast<double>(random.Next() % 1000000000) / std::pow(10.0, random.Below(14)); break;
    case 3: {
        v = std::pow(10.0, random.Below(61) - 30);
        const int steps = random.Below(5) - 2;
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            v = std::nextafter(v, steps < 0 ? 0.0 : HUGE_VAL);
        }
        break;
    }
    case 4: v = static_cast<double>(random.Next() >> random.Below(64)); break;
    case 5: {
        const double power = std::ldexp(1.0, random.Below(2098) - 1074);
        v = std::nextafter(power, random.Below(2) != 0 ? 0.0 : HUGE_VAL);
        break;
    }
    case 6: v = std::ldexp(static_cast<double>(random.Next() >> 11), random.Below(160) - 133); break;
    default: {  // a subnormal, or among the largest finite values
        const uint64_t field = random.Below(2) != 0 ? 0 : 2046;
        v = FromBits((random.Next() & 0x000FFFFFFFFFFFFFULL) | field << 52);
        break;
    }
    }
    return random.Below(2) != 0 ? -v : v;
}

// One conversion with random flags, width and precision (digits or '*').
struct FloatCase {
    char format[40];
    bool starWidth;
    bool starPrecision;
    int width;
    int precision;
};

FloatCase MakeCase(Random &random)
{
    FloatCase c{};
    std::string f = "%";
    for (const char flag : std::string("-+ #0")) {
        if (random.Below(4) == 0) {
            f += flag;
        }
    }
    switch (random.Below(8)) {
    case 0:
        c.starWidth = true;
        c.width = random.Below(61) - 30;
        f += '*';
        break;
    case 1:
    case 2: f += std::to_string(random.Below(40)); break;
    default: break;
    }
    const int precisionKind = random.Below(20);
    if (precisionKind == 0) {
        c.starPrecision = true;
        c.precision = random.Below(45) - 3;
        f += ".*";
    } else if (precisionKind == 1) {
        f += "." + std::to_string(random.Below(120));  // past the library's own rendering too
    } else if (precisionKind < 16) {
        f += "." + std::to_string(random.Below(41));
    }
    f += "eEfFgG"[random.Below(6)];
    snprintf(c.format, sizeof c.format, "%s", f.c_str());
    return c;
}

template <class Fn>
int WithStars(const FloatCase &c, double value, Fn fn)
{
    if (c.starWidth && c.starPrecision) {
        return fn(c.width, c.precision, value);
    }
    if (c.starWidth) {
        return fn(c.width, value);
    }
    if (c.starPrecision) {
        return fn(c.precision, value);
    }
    return fn(value);
}

long DiffCases()
{
    const char *count = getenv("QUORVANTIS_FLOAT_DIFF_CASES");
    return count != nullptr ? atol(count) : QV_FLOAT_DIFF_CASES;
}

// Our engines against the platform's snprintf and swprintf, each case
// byte for byte; every fourth case goes through the wide engine too.
TEST(FormatOutFloat, MatchesThePlatformOnGeneratedConversions)
{
    constexpr size_t kOut = 1024;
    Random random;
    const long cases = DiffCases();
    int failures = 0;
    long wideCases = 0;
    for (long i = 0; i < cases && failures < 20; ++i) {
        const FloatCase c = MakeCase(random);
        const double value = MakeValue(random);
        char ours[kOut];
        char theirs[kOut];
        const int a = WithStars(c, value, [&](auto... args) { return sprintf_s(ours, kOut, c.format, args...); });
        const int b = WithStars(c, value, [&](auto... args) { return snprintf(theirs, kOut, c.format, args...); });
        if (a != b || strcmp(ours, theirs) != 0) {
            ++failures;
            ADD_FAILURE() << "case " << i << " \"" << c.format << "\" (with '*' values " << c.width << ", "
                          << c.precision << ") of " << std::hexfloat << value << ": ours " << a << " [" << ours
                          << "], platform " << b << " [" << theirs << "]";
        }
        if (i % 4 == 0) {
            ++wideCases;
            wchar_t wideFormat[40];
            for (size_t k = 0; k < sizeof c.format; ++k) {
                wideFormat[k] = static_cast<wchar_t>(c.format[k]);
            }
            wchar_t wideOurs[kOut];
            wchar_t wideTheirs[kOut];
            const int wa =
                WithStars(c, value, [&](auto... args) { return swprintf_s(wideOurs, kOut, wideFormat, args...); });
            const int wb =
                WithStars(c, value, [&](auto... args) { return swprintf(wideTheirs, kOut, wideFormat, args...); });
            if (wa != wb || wcscmp(wideOurs, wideTheirs) != 0) {
                ++failures;
                ADD_FAILURE() << "wide case " << i << " \"" << c.format << "\" of " << std::hexfloat << value
                              << ": ours " << wa << ", platform " << wb << " (narrow: [" << theirs << "])";
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GE(wideCases, cases / 4);
}

// Where the point goes and what the trimming of g leaves: integers of
// every length before it, a fraction of nothing, only zeros or one digit,
// a mantissa of one digit. Against the platform, through both engines.
TEST(FormatOutFloat, PointAndTrimmedFraction)
{
    struct Row {
        const char *format;
        double value;
    };
    const Row rows[] = {
        {"%.3f", 3.14159}, {"%.3f", 12345.5}, {"%.0f", 2.5}, {"%#.0f", 7.0}, {"%.1f", 0.05},
        {"%.19f", 0.1}, {"%.20f", 1e-5}, {"%f", 123456789012.0}, {"%g", 100000.0}, {"%g", 123456.0},
        {"%g", 1e6}, {"%g", 1.5}, {"%g", 0.0001}, {"%g", 0.000123}, {"%g", 1e-5},
        {"%g", 1.25e-5}, {"%g", 0.0}, {"%.1g", 5.0}, {"%.1g", 0.5}, {"%.1g", 5e10},
        {"%.2g", 9.96}, {"%.3g", 1e2}, {"%.3g", 100.5}, {"%G", 1.5e-7}, {"%.10g", 0.1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.format << "\" of " << row.value);
        char theirs[kBuf];
        const int expected = snprintf(theirs, kBuf, row.format, row.value);
        const Formatted ours = FormatBoth(row.format, false, row.value);
        EXPECT_EQ(ours.narrowResult, expected);
        EXPECT_EQ(ours.narrow, theirs);
        EXPECT_EQ(ours.wideResult, expected);
        EXPECT_EQ(ours.wide, std::wstring(theirs, theirs + strlen(theirs)));
    }
}

// Conversions whose digits depend on the rounding mode or the locale's
// decimal point.
const char *const kEnvironmentFormats[] = {"%.1f", "%.0f", "%e", "%.3g", "%+08.2F", "%-10.1E|", "%#.0f"};
const double kEnvironmentValues[] = {0.25, 2.5, -1.0 / 3, 6.02214076e23, 1.5};

// The texts of those conversions, one row after another, as the platform
// prints them now.
std::vector<std::string> PlatformTexts()
{
    std::vector<std::string> texts;
    for (const char *format : kEnvironmentFormats) {
        for (const double value : kEnvironmentValues) {
            char text[kBuf];
            snprintf(text, kBuf, format, value);
            texts.push_back(text);
        }
    }
    return texts;
}

// Both engines against the platform in the current environment. Returns
// how many rows differ from the given texts.
int ExpectPlatformText(const std::vector<std::string> &before)
{
    int changed = 0;
    size_t row = 0;
    for (const char *format : kEnvironmentFormats) {
        for (const double value : kEnvironmentValues) {
            SCOPED_TRACE(testing::Message() << '"' << format << "\" of " << value);
            char ours[kBuf];
            char theirs[kBuf];
            EXPECT_EQ(sprintf_s(ours, kBuf, format, value), snprintf(theirs, kBuf, format, value));
            EXPECT_STREQ(ours, theirs);
            const std::string text(format);
            const std::wstring wideFormat(text.begin(), text.end());
            wchar_t wideOurs[kBuf];
            wchar_t wideTheirs[kBuf];
            EXPECT_EQ(swprintf_s(wideOurs, kBuf, wideFormat.c_str(), value),
                      swprintf(wideTheirs, kBuf, wideFormat.c_str(), value));
            EXPECT_TRUE(wcscmp(wideOurs, wideTheirs) == 0);
            changed += before[row++] != ours ? 1 : 0;
        }
    }
    return changed;
}

TEST(FormatOutFloat, OtherRoundingModesGoToThePlatform)
{
    const std::vector<std::string> nearest = PlatformTexts();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(testing::Message() << "rounding mode " << mode);
        ASSERT_EQ(fesetround(mode), 0);
        const int changed = ExpectPlatformText(nearest);
        fesetround(FE_TONEAREST);
        EXPECT_GT(changed, 0) << "no row depends on the rounding mode";
    }
}

TEST(FormatOutFloat, ACommaDecimalPointGoesToThePlatform)
{
    const std::string saved = setlocale(LC_NUMERIC, nullptr);
    const std::vector<std::string> point = PlatformTexts();
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (.ci/install-deps generates it)";
    }
    // The decimal point is the platform's: "," in glibc's de_DE, while musl's
    // localeconv says "." in every locale.
    const std::string decimalPoint = localeconv()->decimal_point;
    char text[kBuf];
    EXPECT_EQ(sprintf_s(text, kBuf, "%.3f", 3.14159), 5);
    EXPECT_EQ(std::string(text), "3" + decimalPoint + "142");
    const int changed = ExpectPlatformText(point);
    setlocale(LC_NUMERIC, saved.c_str());
    if (decimalPoint != ".") {
        EXPECT_GT(changed, 0) << "no row depends on the decimal point";
    }

    // A locale of the thread alone counts as well.
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(comma, static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(comma);
    const std::string threadPoint = localeconv()->decimal_point;
    EXPECT_EQ(sprintf_s(text, kBuf, "%.1e", 2.5), 7);
    EXPECT_EQ(std::string(text), "2" + threadPoint + "5e+00");
    wchar_t wide[kBuf];
    EXPECT_EQ(swprintf_s(wide, kBuf, L"%g", 0.5), 3);
    const std::wstring widePoint(threadPoint.begin(), threadPoint.end());
    EXPECT_EQ(std::wstring(wide), L"0" + widePoint + L"5");
    uselocale(previous);
    freelocale(comma);
}

} // namespace
