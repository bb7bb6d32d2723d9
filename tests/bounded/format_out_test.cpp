// The public formatted-output functions, through the exported interface only.
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "bounded/bounded.h"
#include "tests/support/guard_pages.h"

namespace {

// Switches the process locale for one test; multibyte conversions follow it.
class ScopedLocale {
public:
    explicit ScopedLocale(const char *name) : saved_(setlocale(LC_ALL, nullptr))
    {
        if (setlocale(LC_ALL, name) == nullptr) {
            ADD_FAILURE() << "locale " << name << " is not available";
        }
    }
    ~ScopedLocale() { setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

// One row: format with sprintf_s into a roomy buffer. A null expected text
// means the call must fail with -1 and an empty destination.
void ExpectFormat(int line, const char *expected, const char *format, ...)
{
    SCOPED_TRACE(testing::Message() << "row at line " << line << ": \"" << format << '"');
    char buf[1024];
    memset(buf, 'x', sizeof buf);
    va_list args;
    va_start(args, format);
    const int n = vsprintf_s(buf, sizeof buf, format, args);
    va_end(args);
    if (expected == nullptr) {
        EXPECT_EQ(n, -1);
        EXPECT_EQ(buf[0], '\0');
        return;
    }
    EXPECT_EQ(n, static_cast<int>(strlen(expected)));
    EXPECT_STREQ(buf, expected);
    EXPECT_EQ(buf[strlen(expected) + 1], 'x') << "wrote past the terminator";
}
#define CHECK_FORMAT(expected, ...) ExpectFormat(__LINE__, expected, __VA_ARGS__)

void ExpectWideFormat(int line, const wchar_t *expected, const wchar_t *format, ...)
{
    SCOPED_TRACE(testing::Message() << "row at line " << line);
    wchar_t buf[256];
    wmemset(buf, L'x', 256);
    va_list args;
    va_start(args, format);
    const int n = vswprintf_s(buf, 256, format, args);
    va_end(args);
    if (expected == nullptr) {
        EXPECT_EQ(n, -1);
        EXPECT_EQ(buf[0], L'\0');
        return;
    }
    EXPECT_EQ(n, static_cast<int>(wcslen(expected)));
    EXPECT_EQ(std::wstring(buf), std::wstring(expected));
}
#define CHECK_WIDE(expected, ...) ExpectWideFormat(__LINE__, expected, __VA_ARGS__)

enum class Fn { Sprintf, Snprintf, Truncated, Swprintf };

int Call(Fn fn, char *dst, size_t dstMax, size_t count, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = -100;
    switch (fn) {
    case Fn::Sprintf: n = vsprintf_s(dst, dstMax, format, args); break;
    case Fn::Snprintf: n = vsnprintf_s(dst, dstMax, count, format, args); break;
    case Fn::Truncated: n = vsnprintf_truncated_s(dst, dstMax, format, args); break;
    case Fn::Swprintf: break;
    }
    va_end(args);
    return n;
}

TEST(FormatOut, ResultAndContentOfEachFunction)
{
    struct Row {
        int line;
        Fn fn;
        size_t dstMax;
        size_t count;
        const char *format;
        int result;
        const char *content;
    };
    const Row rows[] = {
        {__LINE__, Fn::Sprintf, 4, 0, "abc", 3, "abc"},
        {__LINE__, Fn::Sprintf, 4, 0, "abcd", -1, ""},
        {__LINE__, Fn::Sprintf, 1, 0, "", 0, ""},
        {__LINE__, Fn::Sprintf, 1, 0, "a", -1, ""},
        {__LINE__, Fn::Sprintf, 4, 0, "%n", -1, ""},
        {__LINE__, Fn::Snprintf, 10, 3, "abcdef", -1, "abc"},
        {__LINE__, Fn::Snprintf, 4, 10, "abcdef", -1, ""},
        {__LINE__, Fn::Snprintf, 10, 6, "abcdef", 6, "abcdef"},
        {__LINE__, Fn::Snprintf, 10, 5, "abcdef", -1, "abcde"},
        {__LINE__, Fn::Snprintf, 6, 5, "abcdef", -1, "abcde"},  // count one below dstMax still keeps
        {__LINE__, Fn::Snprintf, 7, 7, "abcdef", 6, "abcdef"},
        {__LINE__, Fn::Snprintf, 6, 6, "abcdef", -1, ""},
        {__LINE__, Fn::Snprintf, 5, 0, "", 0, ""},
        {__LINE__, Fn::Snprintf, 5, 0, "a", -1, ""},
        {__LINE__, Fn::Snprintf, 10, 3, "ab%y", -1, ""},
        {__LINE__, Fn::Truncated, 4, 0, "abcdef", 3, "abc"},
        {__LINE__, Fn::Truncated, 7, 0, "abcdef", 6, "abcdef"},
        {__LINE__, Fn::Truncated, 6, 0, "abcdef", 5, "abcde"},
        {__LINE__, Fn::Truncated, 1, 0, "a", 0, ""},
        {__LINE__, Fn::Truncated, 8, 0, "ab%y", -1, ""},
        // Output stops where it no longer fits, before the rest is read.
        {__LINE__, Fn::Truncated, 3, 0, "abcd%n", 2, "ab"},
        {__LINE__, Fn::Snprintf, 10, 2, "abcd%n", -1, "ab"},
        // Filling the destination exactly is not yet a truncation: the error still counts.
        {__LINE__, Fn::Snprintf, 10, 2, "abc%n", -1, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line);
        char buf[16];
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(Call(row.fn, buf, row.dstMax, row.count, row.format), row.result);
        EXPECT_STREQ(buf, row.content);
    }
}

TEST(FormatOut, RejectedArgumentsClearOnlyAUsableDestination)
{
    struct Row {
        int line;
        Fn fn;
        bool nullDst;
        size_t dstMax;
        size_t count;
        bool nullFormat;
        bool cleared;
    };
    const Row rows[] = {
        {__LINE__, Fn::Sprintf, true, 8, 0, false, false},
        {__LINE__, Fn::Sprintf, false, 0, 0, false, false},
        {__LINE__, Fn::Sprintf, false, SEC_MAX_LEN + 1, 0, false, false},
        {__LINE__, Fn::Sprintf, false, 8, 0, true, true},
        {__LINE__, Fn::Snprintf, false, 8, 0x7FFFFFFF, false, true},
        {__LINE__, Fn::Snprintf, false, 8, 0, true, true},
        {__LINE__, Fn::Snprintf, false, 0, 0, false, false},
        {__LINE__, Fn::Truncated, false, 8, 0, true, true},
        {__LINE__, Fn::Truncated, false, SEC_MAX_LEN + 1, 0, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line);
        char buf[8] = "keep";
        EXPECT_EQ(Call(row.fn, row.nullDst ? nullptr : buf, row.dstMax, row.count, row.nullFormat ? nullptr : "ab"),
                  -1);
        EXPECT_STREQ(buf, row.cleared ? "" : "keep");
    }
    // 0x7FFFFFFE is still a valid count.
    char buf[8];
    EXPECT_EQ(snprintf_s(buf, sizeof buf, 0x7FFFFFFE, "%d", 12), 2);

    wchar_t wide[4] = L"kep";
    EXPECT_EQ(swprintf_s(nullptr, 4, L"a"), -1);
    EXPECT_EQ(swprintf_s(wide, SEC_MAX_WLEN + 1, L"a"), -1);
    EXPECT_EQ(std::wstring(wide), L"kep");
    EXPECT_EQ(swprintf_s(wide, 4, nullptr), -1);
    EXPECT_EQ(wide[0], L'\0');
}

TEST(FormatOut, VariadicFormsMatchTheirTwins)
{
    char buf[16];
    EXPECT_EQ(sprintf_s(buf, sizeof buf, "%d-%s", 7, "x"), 3);
    EXPECT_STREQ(buf, "7-x");
    EXPECT_EQ(snprintf_s(buf, sizeof buf, 2, "%d-%s", 7, "x"), -1);
    EXPECT_STREQ(buf, "7-");
    EXPECT_EQ(snprintf_truncated_s(buf, 3, "%d-%s", 7, "x"), 2);
    EXPECT_STREQ(buf, "7-");
    wchar_t wide[16];
    EXPECT_EQ(swprintf_s(wide, 16, L"%d-%ls", 7, L"x"), 3);
    EXPECT_EQ(std::wstring(wide), L"7-x");
}

TEST(FormatOut, FormatErrors)
{
    CHECK_FORMAT(nullptr, "%n", static_cast<int *>(nullptr));
    CHECK_FORMAT(nullptr, "%y");
    CHECK_FORMAT(nullptr, "%a", 1.0);
    CHECK_FORMAT(nullptr, "abc%");
    CHECK_FORMAT(nullptr, "%-%");
    CHECK_FORMAT(nullptr, "%5*d", 1, 2);
    CHECK_FORMAT(nullptr, "%.5.3f", 1.0);
    CHECK_FORMAT(nullptr, "%5-d", 1);      // a flag after width digits
    CHECK_FORMAT(nullptr, "%l5d", 1);      // only a conversion may follow a size
    CHECK_FORMAT(nullptr, "%.5*d", 1, 2);
    CHECK_FORMAT(nullptr, "%5.", 1);
    CHECK_FORMAT(nullptr, "%I64");
    CHECK_FORMAT(nullptr, "%hh");
    CHECK_FORMAT(nullptr, "ok %d then %lk", 1);
    CHECK_FORMAT("%", "%%");
    CHECK_FORMAT("50% off", "50%% off");
}

TEST(FormatOut, WidthAndPrecisionLimits)
{
    char buf[32];
    // From '*': SEC_MAX_WIDTH is the largest accepted, after a negative one is made positive.
    EXPECT_EQ(snprintf_truncated_s(buf, sizeof buf, "%*d", SEC_MAX_WIDTH, 1), 31);
    EXPECT_EQ(snprintf_truncated_s(buf, sizeof buf, "%*d", -SEC_MAX_WIDTH, 1), 31);
    EXPECT_STREQ(buf, "1                              ");
    CHECK_FORMAT(nullptr, "%*d", SEC_MAX_WIDTH + 1, 1);
    CHECK_FORMAT(nullptr, "%*d", -(SEC_MAX_WIDTH + 1), 1);
    CHECK_FORMAT(nullptr, "%*d", INT_MIN, 1);
    CHECK_FORMAT(nullptr, "%.*d", SEC_MAX_WIDTH + 1, 1);
    CHECK_FORMAT(nullptr, "%.*s", INT_MAX, "a");
    // From digits: accepted while the value before the next digit is at most 21474836.
    EXPECT_EQ(snprintf_truncated_s(buf, sizeof buf, "%214748369d", 1), 31);
    CHECK_FORMAT(nullptr, "%2147483690d", 1);
    CHECK_FORMAT(nullptr, "%.2147483690d", 1);
    // Integer precision is capped at 512.
    CHECK_FORMAT((std::string(511, '0') + "1").c_str(), "%.600d", 1);
    CHECK_FORMAT((std::string(511, '0') + "1").c_str(), "%.214748369d", 1);
    CHECK_FORMAT((std::string(500, ' ') + std::string(511, '0') + "1").c_str(), "%1012.600d", 1);
    // '*' with a negative value: left-justify, or no precision at all.
    CHECK_FORMAT("3    |", "%*d|", -5, 3);
    CHECK_FORMAT("9", "%.*d", -1, 9);
    CHECK_FORMAT("", "%.*d", 0, 0);
    // Digits after a '*' are ignored; the argument's width stands.
    CHECK_FORMAT("  7|", "%*9d|", 3, 7);
}

TEST(FormatOut, IntegerForms)
{
    CHECK_FORMAT("0 0 0", "%#x %#o %#X", 0, 0, 0);
    CHECK_FORMAT("|", "%.0d|", 0);
    CHECK_FORMAT("0", "%#.0o", 0);
    CHECK_FORMAT("+|", "%+.0d|", 0);
    CHECK_FORMAT("+5 -5  5 5", "%+d %+d % d %+u", 5, -5, 5, 5);
    CHECK_FORMAT("5    |", "%-05d|", 5);
    CHECK_FORMAT("-0042", "%05d", -42);
    CHECK_FORMAT("     005", "%08.3d", 5);
    CHECK_FORMAT("0x0000ff 0X00FF", "%#08x %#06X", 255, 255);
    CHECK_FORMAT("010 010 0377", "%#o %#.3o %#.2o", 8, 8, 255);
    CHECK_FORMAT("-2147483648 2147483647 4294967295", "%d %d %u", INT_MIN, INT_MAX, -1);
    CHECK_FORMAT("-9223372036854775808 18446744073709551615", "%lld %llu", LLONG_MIN, ULLONG_MAX);
    CHECK_FORMAT("1777777777777777777777", "%llo", ULLONG_MAX);
    CHECK_FORMAT("ffffffff", "%x", -1);
}

TEST(FormatOut, SizeMarkers)
{
    CHECK_FORMAT("-1 255 0 -128", "%hhd %hhu %hhu %hhd", 255, 255, 256, 128);
    CHECK_FORMAT("-1 65535 5 -32768", "%hd %hu %hu %hd", 65535, 65535, 65541, 32768);
    // I32 takes 32 bits, I and I64 take 64; the next argument must line up.
    CHECK_FORMAT("-1|9", "%I32d|%d", -1, 9);
    CHECK_FORMAT("1099511627776|9", "%Id|%d", 1LL << 40, 9);
    CHECK_FORMAT("-9223372036854775808|9", "%I64d|%d", LLONG_MIN, 9);
    CHECK_FORMAT("ffffffffff|9", "%I64x|%d", 0xFFFFFFFFFFLL, 9);
    CHECK_FORMAT("ffffffffff|9", "%Ix|%d", 0xFFFFFFFFFFLL, 9);
    // A bare I not followed by 64, 32 or an integer letter is text, and so is the rest.
    CHECK_FORMAT("Iq3", "%Iq%d", 3);
    CHECK_FORMAT("I6x", "%I6x");
    CHECK_FORMAT("Ic", "%5Ic");
    CHECK_FORMAT("I", "%I");
    // L and q mean 64-bit for integers; j z Z t too; N is ignored.
    CHECK_FORMAT("1000000000 1000000000 -1 -1 -1 -1 5", "%Lx %qx %jd %zd %Zd %td %Nd", 1LL << 36, 1LL << 36,
                 -1LL, -1LL, -1LL, -1LL, 5);
    CHECK_FORMAT("-1 -1", "%ld %lld", -1L, -1LL);
}

TEST(FormatOut, NullStringAndPointer)
{
    const char *nullText = nullptr;
    const wchar_t *nullWide = nullptr;
    const void *nullPointer = nullptr;
    CHECK_FORMAT("(null)", "%5s", nullText);
    CHECK_FORMAT("    (null)|(null)    |", "%10s|%-10s|", nullText, nullText);
    CHECK_FORMAT("(nu", "%.3s", nullText);
    CHECK_FORMAT("(null)", "%ls", nullWide);
    CHECK_FORMAT("(nil)", "%p", nullPointer);
    CHECK_FORMAT("  (nil)|(nil)  |", "%07p|%-7p|", nullPointer, nullPointer);
    CHECK_FORMAT("0x1234 0x001234 0x1234    |", "%p %08p %-10p|", reinterpret_cast<void *>(0x1234),
                 reinterpret_cast<void *>(0x1234), reinterpret_cast<void *>(0x1234));
    // The pointer ignores a precision and sign flags.
    CHECK_FORMAT("0xab", "%+.8p", reinterpret_cast<void *>(0xab));
}

TEST(FormatOut, StringsNeverReadPastPrecision)
{
    // "abc" without a terminator, right before an inaccessible page.
    qvtest::GuardedBuffer text(3);
    memcpy(text.data(), "abc", 3);
    CHECK_FORMAT("ab|abc|", "%.2s|%.3s|", text.chars(), text.chars());
    qvtest::GuardedBuffer nothing(0);
    CHECK_FORMAT("[]", "[%.0s]", nothing.chars());
    // The same for wide text, in both engines.
    qvtest::GuardedBuffer wideText(3 * sizeof(wchar_t));
    auto *w = reinterpret_cast<wchar_t *>(wideText.data());
    wmemcpy(w, L"abc", 3);
    CHECK_FORMAT("ab|abc|", "%.2ls|%.3ls|", w, w);
    CHECK_WIDE(L"ab|abc|", L"%.2ls|%.3ls|", w, w);
    CHECK_WIDE(L"ab|abc|", L"%.2s|%.3s|", text.chars(), text.chars());
    CHECK_FORMAT("hel|  hel|hello", "%.3s|%5.3s|%s", "hello", "hello", "hello");
    CHECK_FORMAT("   ab|ab   |", "%05s|%-5s|", "ab", "ab");
}

TEST(FormatOut, Characters)
{
    CHECK_FORMAT("aA z y x", "%c%c %lc %C %hC", 'a', 0x141, L'z', L'y', 'x');
    CHECK_FORMAT("    a|a    |", "%05c|%-5c|", 'a', 'a');
    char buf[8];
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(sprintf_s(buf, sizeof buf, "a%cb", 0), 3);
    EXPECT_EQ(memcmp(buf, "a\0b\0", 4), 0);
}

TEST(FormatOut, WideTextInNarrowOutput)
{
    CHECK_FORMAT("wide wide narrow wide", "%ls %S %hS %ws", L"wide", L"wide", "narrow", L"wide");
    CHECK_FORMAT("  wi", "%4.2ls", L"wide");
    {
        ScopedLocale utf8("C.UTF-8");
        // Padding counts wide characters: 2 spaces for one two-byte character.
        CHECK_FORMAT("  \xc3\xa9|\xc3\xa9", "%3ls|%lc", L"\u00e9", static_cast<wint_t>(0xE9));
        // A precision counts wide characters too, not the bytes they become.
        CHECK_FORMAT("\xc3\xa9|  \xc3\xa9|", "%.1ls|%3.1ls|", L"\u00e9\u00e9", L"\u00e9\u00e9");
    }
    ScopedLocale c("C");
    CHECK_FORMAT(nullptr, "%ls", L"\u00e9");
    CHECK_FORMAT(nullptr, "ok%lc", static_cast<wint_t>(0x20AC));
}

TEST(FormatOut, Floating)
{
    CHECK_FORMAT("3.142 1.000000e+10 0.0001", "%.3f %e %g", 3.14159, 1e10, 0.0001);
    CHECK_FORMAT("      2.50|2.50      |", "%10.2f|%-10.2f|", 2.5, 2.5);
    CHECK_FORMAT("    1.2|1.2    |", "%*.*f|%*.1f|", 7, 1, 1.25, -7, 1.25);
    CHECK_FORMAT("1.500000", "%Lf", 1.5L);
    // Size markers the platform would read differently are not passed on.
    CHECK_FORMAT("2.500000 2.500000 2.500000 2.500000", "%llf %I64f %lf %Nf", 2.5, 2.5, 2.5, 2.5);
    CHECK_FORMAT("  2.500000", "%*5f", 10, 2.5);
    // Long conversions and wide results go through heap blocks.
    CHECK_FORMAT("+000000001.500|+1.500        |", "%+#0000000014.3f|%-+#0000000014.3f|", 1.5, 1.5);
    // A conversion that ends the format is read in place, short or long.
    CHECK_FORMAT("|3.142", "|%.3f", 3.14159);
    CHECK_FORMAT("|+000000001.500", "|%+#0000000014.3f", 1.5);
    CHECK_FORMAT((std::string(597, ' ') + "1.0").c_str(), "%600.1f", 1.0);
    // A width just at the work area's base size (precision + 351, or + 4974
    // for long double) still prints, from digits or from '*'.
    for (int width : {356, 357, 358}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const std::string padded = std::string(static_cast<size_t>(width) - 8, ' ') + "1.000000";
        CHECK_FORMAT((padded + "|").c_str(), ("%" + std::to_string(width) + "f|").c_str(), 1.0);
        CHECK_FORMAT(padded.c_str(), "%*f", width, 1.0);
    }
    std::string big(5000, 'x');
    EXPECT_EQ(sprintf_s(big.data(), big.size(), "%4980Lf", 1.0L), 4980);
    EXPECT_STREQ(big.c_str(), (std::string(4972, ' ') + "1.000000").c_str());
    std::wstring wide(400, L'x');
    EXPECT_EQ(swprintf_s(wide.data(), wide.size(), L"%357f", 1.0), 357);
    EXPECT_EQ(std::wstring(wide.c_str()), std::wstring(349, L' ') + L"1.000000");
    // Past the precision ceiling nothing is printed, but the argument is used up.
    CHECK_FORMAT("|7", "%.214748012f|%d", 1.0, 7);
    CHECK_FORMAT("|7", "%.214743389Lf|%d", 1.0L, 7);
    CHECK_FORMAT("|7", "%.*e|%d", 214748012, 1.0, 7);
}

// Which width each engine reads for c C s S under h, l, w and their mixes.
// A character argument of U+0141 prints as 'A' when read narrow; a string
// argument is passed in the width the row expects, so reading it in the
// other width prints something other than "ab".
TEST(FormatOut, CharacterAndStringWidthPerEngine)
{
    struct Row {
        int line;
        const char *text;  // after the '%'
        bool narrowEngineWide;
        bool wideEngineWide;
    };
    const Row rows[] = {
        {__LINE__, "c", false, true},    {__LINE__, "hc", false, false}, {__LINE__, "lc", true, true},
        {__LINE__, "wc", true, true},    {__LINE__, "hlc", true, false}, {__LINE__, "C", true, false},
        {__LINE__, "hC", false, false},  {__LINE__, "lC", true, true},   {__LINE__, "wC", true, true},
        {__LINE__, "hlC", false, true},  {__LINE__, "s", false, false},  {__LINE__, "hs", false, false},
        {__LINE__, "ls", true, true},    {__LINE__, "ws", true, false},  {__LINE__, "hls", true, false},
        {__LINE__, "lhs", true, false},  {__LINE__, "S", true, false},   {__LINE__, "hS", false, false},
        {__LINE__, "lS", true, true},    {__LINE__, "wS", true, false},  {__LINE__, "hlS", false, false},
    };
    ScopedLocale utf8("C.UTF-8");
    const char narrowText[8] = "ab";  // zero bytes behind it, so a wide read stops too
    const wchar_t *wideText = L"ab";
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": %" << row.text);
        const std::string format = std::string("%") + row.text + "|";
        const std::wstring wideFormat(format.begin(), format.end());
        const char conversion = row.text[strlen(row.text) - 1];
        const bool isChar = conversion == 'c' || conversion == 'C';
        char buf[16];
        wchar_t wide[16];
        if (isChar) {
            EXPECT_EQ(sprintf_s(buf, sizeof buf, format.c_str(), 0x141), row.narrowEngineWide ? 3 : 2);
            EXPECT_STREQ(buf, row.narrowEngineWide ? "\xc5\x81|" : "A|");
            EXPECT_EQ(swprintf_s(wide, 16, wideFormat.c_str(), 0x141), 2);
            EXPECT_EQ(std::wstring(wide), row.wideEngineWide ? L"\u0141|" : L"A|");
            continue;
        }
        const void *forNarrow = row.narrowEngineWide ? static_cast<const void *>(wideText) : narrowText;
        EXPECT_EQ(sprintf_s(buf, sizeof buf, format.c_str(), forNarrow), 3);
        EXPECT_STREQ(buf, "ab|");
        const void *forWide = row.wideEngineWide ? static_cast<const void *>(wideText) : narrowText;
        EXPECT_EQ(swprintf_s(wide, 16, wideFormat.c_str(), forWide), 3);
        EXPECT_EQ(std::wstring(wide), L"ab|");
    }
}

// The exported engines, called directly: count, -2 with the first size - 1
// characters kept, or -1 with an empty destination.
int CallEngine(char *dst, int size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = SecVsnprintfImpl(dst, size, format, args);
    va_end(args);
    return n;
}

int CallWideEngine(wchar_t *dst, int size, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = SecVswprintfImpl(dst, size, format, args);
    va_end(args);
    return n;
}

TEST(FormatOut, EngineResults)
{
    struct Row {
        int line;
        int size;
        const char *format;
        int result;
        const char *content;
    };
    const Row rows[] = {
        {__LINE__, 4, "a%dc", 3, "a5c"},
        {__LINE__, 1, "", 0, ""},
        {__LINE__, 4, "a%dcd", -2, "a5c"},
        {__LINE__, 1, "a", -2, ""},
        {__LINE__, 2, "%%", 1, "%"},
        {__LINE__, 3, "ab%5d", -2, "ab"},
        {__LINE__, 8, "ab%y", -1, ""},
        {__LINE__, 8, "ab%", -1, ""},
        {__LINE__, 3, "abc%n", -1, ""},  // filled exactly, then the error
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line);
        qvtest::GuardedBuffer dst(static_cast<size_t>(row.size));
        memset(dst.data(), 'x', static_cast<size_t>(row.size));
        EXPECT_EQ(CallEngine(dst.chars(), row.size, row.format, 5), row.result);
        EXPECT_STREQ(dst.chars(), row.content);

        const std::string format = row.format;
        const std::wstring wideFormat(format.begin(), format.end());
        qvtest::GuardedBuffer wideDst(static_cast<size_t>(row.size) * sizeof(wchar_t));
        auto *w = reinterpret_cast<wchar_t *>(wideDst.data());
        wmemset(w, L'x', static_cast<size_t>(row.size));
        EXPECT_EQ(CallWideEngine(w, row.size, wideFormat.c_str(), 5), row.result);
        const std::string content = row.content;
        EXPECT_EQ(std::wstring(w), std::wstring(content.begin(), content.end()));
    }
}

// A bare %d, %i or %u has its own short path: the same text as with a flag
// or width that gives nothing, cut at every size, the sign included.
TEST(FormatOut, BareDecimalsCutAtEverySize)
{
    struct Row {
        int line;
        const char *format;
        int value;
        const char *text;
    };
    const Row rows[] = {
        {__LINE__, "<%d>", -7, "<-7>"},
        {__LINE__, "<%i>", INT_MIN, "<-2147483648>"},
        {__LINE__, "<%d>", INT_MAX, "<2147483647>"},
        {__LINE__, "<%d>", 0, "<0>"},
        {__LINE__, "<%u>", -1, "<4294967295>"},
        {__LINE__, "<%u>", INT_MIN, "<2147483648>"},
        {__LINE__, "%d%d", -10, "-10-10"},
    };
    for (const Row &row : rows) {
        const std::string text = row.text;
        const std::string format = row.format;
        const std::wstring wideFormat(format.begin(), format.end());
        for (int size = 1; size <= static_cast<int>(text.size()) + 1; ++size) {
            SCOPED_TRACE(testing::Message() << "row at line " << row.line << ", size " << size);
            const bool fits = size > static_cast<int>(text.size());
            const int result = fits ? static_cast<int>(text.size()) : -2;
            const std::string kept = text.substr(0, static_cast<size_t>(size - 1));
            qvtest::GuardedBuffer dst(static_cast<size_t>(size));
            EXPECT_EQ(CallEngine(dst.chars(), size, row.format, row.value, row.value), result);
            EXPECT_EQ(std::string(dst.chars()), kept);

            qvtest::GuardedBuffer wideDst(static_cast<size_t>(size) * sizeof(wchar_t));
            auto *w = reinterpret_cast<wchar_t *>(wideDst.data());
            EXPECT_EQ(CallWideEngine(w, size, wideFormat.c_str(), row.value, row.value), result);
            EXPECT_EQ(std::wstring(w), std::wstring(kept.begin(), kept.end()));
        }
        // The general path gives the same text.
        std::string general = format;
        for (size_t at = general.find('%'); at != std::string::npos; at = general.find('%', at + 3)) {
            general.insert(at + 1, "0");
        }
        char buf[32];
        EXPECT_EQ(sprintf_s(buf, sizeof buf, general.c_str(), row.value, row.value), static_cast<int>(text.size()));
        EXPECT_EQ(std::string(buf), text);
    }
}

TEST(FormatOut, EnginesRefuseWhatWouldWriteOutsideTheDestination)
{
    qvtest::GuardedBuffer dst(1, qvtest::GuardedBuffer::Place::AfterGuard); // dst[-1] faults
    EXPECT_EQ(CallEngine(dst.chars(), 0, "a", 5), -1);
    EXPECT_EQ(CallEngine(dst.chars(), -1, "a", 5), -1);
    EXPECT_EQ(CallEngine(nullptr, 8, "a", 5), -1);
    EXPECT_EQ(CallEngine(dst.chars(), 1, nullptr, 5), -1);
    EXPECT_EQ(dst.data()[0], 0xA5); // untouched

    qvtest::GuardedBuffer wide(sizeof(wchar_t), qvtest::GuardedBuffer::Place::AfterGuard);
    auto *w = reinterpret_cast<wchar_t *>(wide.data());
    EXPECT_EQ(CallWideEngine(w, 0, L"a", 5), -1);
    EXPECT_EQ(CallWideEngine(nullptr, 8, L"a", 5), -1);
    EXPECT_EQ(CallWideEngine(w, 1, nullptr, 5), -1);
}

TEST(FormatOut, WideEngineConversions)
{
    CHECK_WIDE(L"narrow|wide|narrow|wide|narrow|narrow", L"%s|%ls|%S|%lS|%hs|%ws", "narrow", L"wide", "narrow",
               L"wide", "narrow", "narrow");
    CHECK_WIDE(L"\u0130|n|n|\u0130", L"%c|%hc|%C|%lC", 0x130, 'n', 'n', 0x130);
    CHECK_WIDE(L"  -12|0x1f|1.50|(null)|(nil)", L"%5d|%p|%.2f|%s|%p", -12, reinterpret_cast<void *>(0x1f), 1.5,
               static_cast<char *>(nullptr), static_cast<void *>(nullptr));
    // Only the full value counts: U+0125 ends in the byte of '%', but is text.
    CHECK_WIDE(L"a\u0125d", L"a\u0125d");
    CHECK_WIDE(nullptr, L"%\u0130d", 1);
    CHECK_WIDE(nullptr, L"%n", nullptr);
    {
        ScopedLocale utf8("C.UTF-8");
        // Padding counts the bytes of the narrow text: one space for a two-byte character.
        CHECK_WIDE(L"\u00e9t\u00e9| \u00e9", L"%s|%3s", "\xc3\xa9t\xc3\xa9", "\xc3\xa9");
        CHECK_WIDE(nullptr, L"%s", "\xff");
        CHECK_WIDE(nullptr, L"%.1s", "\xc3\xa9");  // the precision cuts the sequence
    }
    wchar_t buf[4];
    EXPECT_EQ(swprintf_s(buf, 4, L"abc"), 3);
    EXPECT_EQ(swprintf_s(buf, 4, L"abcd"), -1);
    EXPECT_EQ(buf[0], L'\0');
}

// Every function, every capacity: the destination sits right before an
// inaccessible page, so a single write past dstMax faults.
TEST(FormatOut, WritesStayInsideDstMax)
{
    const std::string full = "value=12345 name=abcdefghijklmnopqrstuvwxyz pad=      x ptr=0x10";
    for (size_t dstMax = 1; dstMax <= full.size() + 2; ++dstMax) {
        SCOPED_TRACE(testing::Message() << "dstMax " << dstMax);
        qvtest::GuardedBuffer dst(dstMax);
        const char *format = "value=%d name=%s pad=%7c ptr=%p";
        const auto *ptr = reinterpret_cast<void *>(0x10);
        const bool fits = dstMax > full.size();
        const size_t kept = fits ? full.size() : dstMax - 1;

        int n = snprintf_truncated_s(dst.chars(), dstMax, format, 12345, "abcdefghijklmnopqrstuvwxyz", 'x', ptr);
        EXPECT_EQ(n, static_cast<int>(kept));
        EXPECT_EQ(std::string(dst.chars()), full.substr(0, kept));

        n = sprintf_s(dst.chars(), dstMax, format, 12345, "abcdefghijklmnopqrstuvwxyz", 'x', ptr);
        EXPECT_EQ(n, fits ? static_cast<int>(full.size()) : -1);
        EXPECT_EQ(std::string(dst.chars()), fits ? full : "");

        const size_t count = dstMax / 2;
        n = snprintf_s(dst.chars(), dstMax, count, format, 12345, "abcdefghijklmnopqrstuvwxyz", 'x', ptr);
        EXPECT_EQ(std::string(dst.chars()), full.substr(0, count < dstMax ? std::min(count, full.size()) : 0));

        qvtest::GuardedBuffer wide(dstMax * sizeof(wchar_t));
        auto *w = reinterpret_cast<wchar_t *>(wide.data());
        n = swprintf_s(w, dstMax, L"value=%d name=%s pad=%7c ptr=%p", 12345, "abcdefghijklmnopqrstuvwxyz", L'x', ptr);
        EXPECT_EQ(n, fits ? static_cast<int>(full.size()) : -1);
        EXPECT_EQ(std::wstring(w), fits ? std::wstring(full.begin(), full.end()) : L"");
    }
}

} // namespace
