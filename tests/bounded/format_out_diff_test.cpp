// Cross-check against the platform's snprintf / swprintf on the subset of
// formats where both contracts agree: flags, width and precision (digits or
// '*'), d i u o x X c s p e E f F g G with the usual size markers. The cases
// are generated from a fixed seed so a failure repeats. The reference is
// glibc: a few conversions that other C libraries render their own way are
// compared with glibc alone, and their values are stated here on every one.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <random>
#include <string>

#include "bounded/bounded.h"

namespace {

constexpr int kCasesPerKind = 6000;

#if defined(__GLIBC__)
constexpr bool kPlatformIsGlibc = true;
#else
constexpr bool kPlatformIsGlibc = false;
#endif

// The flag characters of a shape, and whether it gives a width.
std::string FlagsOf(const std::string &shapeText)
{
    return shapeText.substr(1, shapeText.find_first_not_of("-+ #0", 1) - 1);
}
constexpr size_t kBuf = 1200;

// Formats the same arguments with both implementations and compares return value and text. Both
// entry points share one case counter and one failure counter, so a test uses a single instance
// for narrow and wide.
class Differ {
public:
    // The arguments go through C varargs twice with a format known only at run time, so the
    // compiler checks nothing: each caller must pass exactly the types that the format names.
    template <class... A>
    void Narrow(const std::string &format, A... args)
    {
        char ours[kBuf];
        char theirs[kBuf];
        const int a = sprintf_s(ours, kBuf, format.c_str(), args...);
        const int b = snprintf(theirs, kBuf, format.c_str(), args...);
        ++cases_;
        // snprintf returns the full length without the terminator, so b == 1200 already means
        // truncation. Otherwise the returns must be equal before the text is compared. That covers
        // b + 1 elements to include the terminator, or just the first one when b is zero or
        // negative.
        if (b >= static_cast<int>(kBuf)) {
            // Too long for the buffer: the platform counts it, we fail.
            if (a != -1 || ours[0] != '\0') {
                Report(format, a, b, ours, "(did not fit)");
            }
        } else if (a != b || memcmp(ours, theirs, static_cast<size_t>(b > 0 ? b + 1 : 1)) != 0) {
            Report(format, a, b, ours, theirs);
        }
    }

    template <class... A>
    void Wide(const std::string &format, A... args)
    {
        // Widens character by character, which is enough because the generated formats are plain
        // ASCII.
        const std::wstring wideFormat(format.begin(), format.end());
        wchar_t ours[kBuf];
        wchar_t theirs[kBuf];
        const int a = swprintf_s(ours, kBuf, wideFormat.c_str(), args...);
        const int b = swprintf(theirs, kBuf, wideFormat.c_str(), args...);
        ++cases_;
        // swprintf reports a negative value instead of the needed length, so an overflow cannot be
        // told from b alone as in Narrow. Agreement here means that both failed and our buffer was
        // left as an empty string.
        if (b < 0 && a == -1 && ours[0] == L'\0') {
            return;  // did not fit either way (the platform does not count)
        }
        if (a != b || wmemcmp(ours, theirs, static_cast<size_t>(b > 0 ? b + 1 : 1)) != 0) {
            // Narrowed for the message only. A result of -1 runs its loop zero times and shows as
            // empty text.
            std::string o;
            std::string t;
            for (int i = 0; i < a; ++i) o += static_cast<char>(ours[i]);
            for (int i = 0; i < b; ++i) t += static_cast<char>(theirs[i]);
            Report("(wide) " + format, a, b, o.c_str(), t.c_str());
        }
    }

    // Counts comparisons, not successes. The tests check it so that a loop that skipped its work
    // cannot pass.
    int Cases() const { return cases_; }

private:
    void Report(const std::string &format, int a, int b, const char *ours, const char *theirs)
    {
        // Only the first 20 mismatches are printed. The first one already fails the test, so
        // dropping the rest changes no verdict. Our text is left out when our call returned a
        // negative value.
        if (++failures_ <= 20) {
            ADD_FAILURE() << "format \"" << format << "\": ours " << a << " [" << (a >= 0 ? ours : "") << "], platform "
                          << b << " [" << theirs << "]";
        }
    }
    int cases_ = 0;
    int failures_ = 0;
};

// One random conversion: flags, width and precision, with '*' values.
struct Shape {
    std::string text;  // from '%' up to, not including, the size and letter
    // When set, text contains a '*' and the matching int below must be passed ahead of the value.
    // When clear, that int stays 0 and is not used.
    bool starWidth = false;
    bool starPrecision = false;
    int width = 0;
    int precision = 0;
};

// Every choice comes from one engine, so the order of draws defines the cases. An extra draw
// anywhere shifts all the cases after it in that test.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    // Uniform in 0 to n - 1. n must be at least 1, because 0 would wrap to the largest size_t.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    // The result refers into the array passed in. A string literal would count its terminator as
    // an item, so conversion letters are chosen by indexing the literal with Pick instead.
    template <class T, size_t N>
    const T &PickFrom(const T (&items)[N])
    {
        return items[Pick(N)];
    }

    // flags: the flag characters allowed for this conversion.
    Shape MakeShape(const char *flags, bool precisionAllowed, int maxPrecision)
    {
        Shape shape;
        shape.text = "%";
        for (const char *f = flags; *f != '\0'; ++f) {
            // Each flag is kept independently with a chance of one in three, so combinations such
            // as "-0" occur as well.
            if (Pick(3) == 0) {
                shape.text += *f;
            }
        }
        static const int kWidths[] = {1, 2, 5, 12, 25};
        // A negative '*' width means the '-' flag plus the absolute value: -12 pads on the right
        // to 12 columns.
        static const int kStarWidths[] = {-12, -1, 0, 3, 20};
        // Two in five shapes have no width, one in five takes it from an argument and two in five
        // spell it in digits.
        switch (Pick(5)) {
        case 0:
        case 1: break;
        case 2:
            shape.starWidth = true;
            shape.width = PickFrom(kStarWidths);
            shape.text += '*';
            break;
        default: shape.text += std::to_string(PickFrom(kWidths)); break;
        }
        if (precisionAllowed) {
            // A lone "." means precision 0, while a negative '*' precision counts as none given.
            // These fixed lists do not depend on maxPrecision.
            static const char *const kPrecisions[] = {".", ".0", ".1", ".3", ".10"};
            static const int kStarPrecisions[] = {-1, 0, 2, 17};
            switch (Pick(5)) {
            case 0:
            case 1: break;
            case 2:
                shape.starPrecision = true;
                shape.precision = PickFrom(kStarPrecisions);
                shape.text += ".*";
                break;
            // The + 1 makes maxPrecision itself reachable: 40 gives 0 to 40.
            case 3: shape.text += "." + std::to_string(Pick(static_cast<size_t>(maxPrecision) + 1)); break;
            default: shape.text += PickFrom(kPrecisions); break;
            }
        }
        return shape;
    }

    // The engine yields 32 bits per call, so the upper half of the result is zero and callers can
    // shift left without losing bits.
    uint64_t Bits() { return rng_(); }

private:
    std::mt19937 rng_;
};

// Calls f(format, args...) with the '*' values in front of value.
template <class Call, class V>
void WithStars(Call call, const Shape &shape, const std::string &format, V value)
{
    // printf reads the width first, then the precision, then the value. For "%*.*d" with 20, 2 and
    // 7 the output is 18 spaces and "07".
    if (shape.starWidth && shape.starPrecision) {
        call(format, shape.width, shape.precision, value);
    } else if (shape.starWidth) {
        call(format, shape.width, value);
    } else if (shape.starPrecision) {
        call(format, shape.precision, value);
    } else {
        call(format, value);
    }
}

// Mostly the edges of the 8, 16, 32 and 64 bit ranges, where a size marker changes the result: 255
// with "%hhd" prints -1.
const long long kIntValues[] = {0, 1, -1, 7, 42, -42, 127, 128, 255, 256, 32767, -32768, 65535, 65536,
                                INT_MAX, INT_MIN, static_cast<long long>(UINT_MAX), 1LL << 32, LLONG_MAX, LLONG_MIN,
                                1234567890123LL, -987654321};

const double kDoubleValues[] = {0.0, -0.0, 1.0, -1.5, 3.14159265358979, 1e-300, 1e300, 123456789.125, 0.1, 5e-5,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), 2.5, 0.5, 999999.5};

TEST(FormatOutDifferential, IntegersMatchThePlatform)
{
    Generator gen(1);
    Differ differ;
    // A member template cannot be passed as a function argument, so generic lambdas wrap it. They
    // capture by reference to keep all counts in one Differ.
    auto narrow = [&](const std::string &f, auto... a) { differ.Narrow(f, a...); };
    auto wide = [&](const std::string &f, auto... a) { differ.Wide(f, a...); };
    static const char *const kSizes[] = {"", "hh", "h", "l", "ll", "j", "z", "t"};
    for (int i = 0; i < kCasesPerKind; ++i) {
        const Shape shape = gen.MakeShape("-+ #0", true, 40);
        const std::string size = gen.PickFrom(kSizes);
        const std::string format = shape.text + size + "diuoxX"[gen.Pick(6)];
        // The shift binds tighter than the xor, so a random value has up to 52 bits.
        long long value = gen.Pick(4) == 0 ? static_cast<long long>(gen.Bits() << 20 ^ gen.Bits())
                                           : gen.PickFrom(kIntValues);
        // Arguments narrower than int are promoted in varargs, so "hh" and "h" take an int. The
        // other markers get a long long, which relies on l, j, z and t being 64 bits wide on the
        // platform.
        const bool asInt = size.empty() || size[0] == 'h';
        if (asInt) {
            WithStars(narrow, shape, format, static_cast<int>(value));
            WithStars(wide, shape, format, static_cast<int>(value));
        } else {
            WithStars(narrow, shape, format, value);
            WithStars(wide, shape, format, value);
        }
    }
    EXPECT_EQ(differ.Cases(), 2 * kCasesPerKind);
}

TEST(FormatOutDifferential, CharactersStringsPointersMatchThePlatform)
{
    Generator gen(2);
    Differ differ;
    auto narrow = [&](const std::string &f, auto... a) { differ.Narrow(f, a...); };
    auto wide = [&](const std::string &f, auto... a) { differ.Wide(f, a...); };
    static const char *const kStrings[] = {"", "a", "hello", "hello, world", "twelve chars", "0123456789abcdefghij"};
    static const wchar_t *const kWideStrings[] = {L"", L"a", L"wide text", L"a longer wide string"};
    for (int i = 0; i < kCasesPerKind; ++i) {
        switch (gen.Pick(4)) {
        case 0: {
            const Shape shape = gen.MakeShape("-0", false, 0);
            const int c = 32 + static_cast<int>(gen.Pick(95));
            const bool zero = FlagsOf(shape.text).find('0') != std::string::npos;
            const bool width = shape.text.size() > 1 + FlagsOf(shape.text).size();
            WithStars(narrow, shape, shape.text + "c", c);
            WithStars(wide, shape, shape.text + "c", c);
            // Elsewhere than on glibc a zero-padded %lc, and a wide %lc with
            // a width, may come out otherwise (CharactersAndPointersAsStated).
            if (kPlatformIsGlibc || !zero) {
                WithStars(narrow, shape, shape.text + "lc", static_cast<wint_t>(c));
            }
            if (kPlatformIsGlibc || !width) {
                WithStars(wide, shape, shape.text + "lc", static_cast<wint_t>(c));
            }
            break;
        }
        case 1: {
            const Shape shape = gen.MakeShape("-0", true, 25);
            const char *s = gen.PickFrom(kStrings);
            WithStars(narrow, shape, shape.text + "s", s);
            WithStars(wide, shape, shape.text + "s", s);
            break;
        }
        case 2: {
            const Shape shape = gen.MakeShape("-0", true, 25);
            const wchar_t *s = gen.PickFrom(kWideStrings);
            if (kPlatformIsGlibc || FlagsOf(shape.text).find('0') == std::string::npos) {
                WithStars(narrow, shape, shape.text + "ls", s);
            }
            WithStars(wide, shape, shape.text + "ls", s);
            break;
        }
        default: {
            // No precision and no sign flags: a pointer ignores them here.
            const Shape shape = gen.MakeShape("-0#", false, 0);
            auto *p = reinterpret_cast<void *>(static_cast<uintptr_t>(gen.Bits() << (gen.Pick(3) * 16)) | 1);
            WithStars(narrow, shape, shape.text + "p", p);
            if (kPlatformIsGlibc) {
                WithStars(wide, shape, shape.text + "p", p);
            }
            break;
        }
        }
    }
    // Fewer elsewhere than on glibc, where some conversions are stated instead.
    EXPECT_GE(differ.Cases(), kPlatformIsGlibc ? 2 * kCasesPerKind : kCasesPerKind);
}

// The conversions compared with glibc alone: the contract's values, as glibc
// gives them too (spaces pad a character or a wide string, whatever the '0'
// flag; the wide engine formats a pointer and honours the width of %lc).
// The '0' flag on %lc and %ls is the contract's, not printf's: the format
// check would refuse the very cases stated here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
TEST(FormatOutDifferential, CharactersAndPointersAsStated)
{
    char narrow[64];
    EXPECT_EQ(sprintf_s(narrow, sizeof narrow, "%05lc|%02lc", static_cast<wint_t>('k'), static_cast<wint_t>('K')), 8);
    EXPECT_STREQ(narrow, "    k| K");
    EXPECT_EQ(sprintf_s(narrow, sizeof narrow, "%0*ls|", 12, L"wide text"), 13);
    EXPECT_STREQ(narrow, "   wide text|");
    wchar_t wide[64];
    EXPECT_EQ(swprintf_s(wide, 64, L"%5lc|%-3lc|%02lc", static_cast<wint_t>('4'), static_cast<wint_t>('J'),
                         static_cast<wint_t>('K')),
              12);
    EXPECT_EQ(std::wstring(wide), L"    4|J  | K");
    const void *p = reinterpret_cast<void *>(0x10);
    EXPECT_EQ(swprintf_s(wide, 64, L"%p|%6p|%-6p|", p, p, p), 19);
    EXPECT_EQ(std::wstring(wide), L"0x10|  0x10|0x10  |");
}
#pragma GCC diagnostic pop

TEST(FormatOutDifferential, FloatingMatchesThePlatform)
{
    Generator gen(3);
    Differ differ;
    // A conversion that ends the format reaches the platform in place; one
    // followed by more text goes through a copy. Both get every case.
    auto narrow = [&](const std::string &f, auto... a) {
        differ.Narrow(f, a...);
        differ.Narrow(f + "|", a...);
    };
    auto wide = [&](const std::string &f, auto... a) { differ.Wide(f, a...); };
    for (int i = 0; i < kCasesPerKind; ++i) {
        const Shape shape = gen.MakeShape("-+ #0", true, 40);
        const char letter = "eEfFgG"[gen.Pick(6)];
        const double value = gen.Pick(4) == 0 ? static_cast<double>(static_cast<int64_t>(gen.Bits())) / 977.0
                                              : gen.PickFrom(kDoubleValues);
        if (gen.Pick(4) == 0) {
            // Where long double can hold 1e4000, "%Lf" needs over 4000 characters and exercises
            // the paths for output that does not fit.
            const long double longValue = gen.Pick(5) == 0 ? 1e4000L : static_cast<long double>(value) / 3;
            WithStars(narrow, shape, shape.text + "L" + letter, longValue);
            WithStars(wide, shape, shape.text + "L" + letter, longValue);
        } else {
            // "l" has no effect on a floating conversion, so both spellings must print the same.
            WithStars(narrow, shape, shape.text + (gen.Pick(2) == 0 ? "l" : "") + letter, value);
            WithStars(wide, shape, shape.text + letter, value);
        }
    }
    EXPECT_EQ(differ.Cases(), 3 * kCasesPerKind);
}

// Where the two contracts differ on purpose: our result, and proof that
// glibc's is another one (so these stay out of the generated subset). Other C
// libraries may agree with ours: musl also prints "(nu" for %.3s of null.
TEST(FormatOutDifferential, DeliberateDifferences)
{
    struct Row {
        int line;
        const char *format;
        const char *ours;  // null: -1
    };
    const Row rows[] = {
        {__LINE__, "%.3s|", "(nu|"},
        {__LINE__, "%+p|% p|%.8p", "0x10|0x10|0x10"},
        {__LINE__, "%n", nullptr},
        {__LINE__, "%I64d", "7"},
    };
    char ours[64];
    char theirs[64];
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(testing::Message() << "row at line " << row.line);
        const void *p = reinterpret_cast<void *>(0x10);
        const char *volatile nullText = nullptr;  // hidden from the compiler's format checks
        int n = 0;
        int m = 0;
        switch (i) {  // the arguments each row needs
        case 0:
            n = sprintf_s(ours, sizeof ours, row.format, nullText);
            m = snprintf(theirs, sizeof theirs, row.format, nullText);
            break;
        case 1:
            n = sprintf_s(ours, sizeof ours, row.format, p, p, p);
            m = snprintf(theirs, sizeof theirs, row.format, p, p, p);
            break;
        case 2: {
            int sink = 0;
            n = sprintf_s(ours, sizeof ours, row.format, &sink);
            m = 0;  // the platform would store through the pointer; not called
            theirs[0] = 'x';
            theirs[1] = '\0';
            break;
        }
        default:
            n = sprintf_s(ours, sizeof ours, row.format, 7LL);
            m = snprintf(theirs, sizeof theirs, row.format, 7LL);
            break;
        }
        if (row.ours == nullptr) {
            EXPECT_EQ(n, -1);
        } else {
            EXPECT_EQ(n, static_cast<int>(strlen(row.ours)));
            EXPECT_STREQ(ours, row.ours);
        }
        if (kPlatformIsGlibc) {
            EXPECT_FALSE(n == m && strcmp(ours, theirs) == 0) << "glibc agrees after all: " << theirs;
        }
    }
    // The wide engine's %S and %ws take narrow strings.
    wchar_t wide[16];
    EXPECT_EQ(swprintf_s(wide, 16, L"%S|%ws", "ab", "cd"), 5);
    EXPECT_EQ(std::wstring(wide), L"ab|cd");
}

} // namespace
