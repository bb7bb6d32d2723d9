// The shortcuts of the input engine against its general path: a plain %d
// over a string, %f %e %g with an l or nothing, and a one-range scanset give
// what the same conversion through the general path gives (%99d never takes
// the shortcut, nor do %Lf and %hf, which store as %lf and %f do, and a set
// with one more member already inside the range reads the same bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bounded/bounded.h"

namespace {

struct Scan {
    int result;
    int value;
    int count; // %n after the conversion
    char rest[16];
};

Scan ScanInt(const char *input, const char *format)
{
    Scan s{};
    s.value = 77;
    s.count = -1;
    s.result = sscanf_s(input, format, &s.value, &s.count, s.rest, 16u);
    return s;
}

TEST(SscanfSShortcut, PlainDecimalReadsAsTheGeneralPath)
{
    const char *const inputs[] = {
        "0", "123", "  -42 x", "+7", "-", "+", " ", "x1", "-x", "2147483647", "2147483648", "-2147483648",
        "4294967296", "-4294967297", "999999999999999999", "9999999999999999999", "99999999999999999999",
        "123456789012345678", "1234567890123456789", "-123456789012345678x", "\t\n\v\f\r5", "12abc", "0x1A",
        "00000000000000000000001", "5-", "18446744073709551615", "18446744073709551616",
    };
    for (const char *input : inputs) {
        SCOPED_TRACE(input);
        const Scan plain = ScanInt(input, "%d%n%s");
        const Scan general = ScanInt(input, "%99d%n%s");
        EXPECT_EQ(plain.result, general.result);
        EXPECT_EQ(plain.value, general.value);
        EXPECT_EQ(plain.count, general.count);
        EXPECT_STREQ(plain.rest, general.rest);
    }
    int a = 0;
    EXPECT_EQ(sscanf_s("5 6", "%d %d", &a, nullptr), 1); // a null destination after the shortcut: input ended
    EXPECT_EQ(sscanf_s("5 6 ", "%d %d", &a, nullptr), -1);
}

TEST(SscanfSShortcut, FloatingFieldsReadAsTheGeneralPath)
{
    // {shortcut, general path}: same destination type, same width.
    const char *const formats[][2] = {
        {"%lf%n%s", "%Lf%n%s"}, {"%le%n%s", "%Le%n%s"}, {"%5lg%n%s", "%5Lg%n%s"},
        {"%f%n%s", "%hf%n%s"}, {"%3e%n%s", "%3he%n%s"},
    };
    const char *const inputs[] = {"  1.5e3x", "-.5", "1e", "1e+", " ", "x", ".", "1.2345", "+7.25E-1,", "\t-0", "12345678901"};
    for (const auto &format : formats) {
        for (const char *input : inputs) {
            SCOPED_TRACE(testing::Message() << format[0] << " over \"" << input << "\"");
            double shortcut[2] = {7, 7};
            double general[2] = {7, 7};
            int shortcutCount = -1;
            int generalCount = -1;
            char shortcutRest[16] = "#";
            char generalRest[16] = "#";
            EXPECT_EQ(sscanf_s(input, format[0], shortcut, &shortcutCount, shortcutRest, 16u),
                      sscanf_s(input, format[1], general, &generalCount, generalRest, 16u));
            EXPECT_EQ(memcmp(shortcut, general, sizeof(shortcut)), 0);
            EXPECT_EQ(shortcutCount, generalCount);
            EXPECT_STREQ(shortcutRest, generalRest);
            const std::wstring wideInput(input, input + strlen(input));
            const std::wstring wideShortcut(format[0], format[0] + strlen(format[0]));
            const std::wstring wideGeneral(format[1], format[1] + strlen(format[1]));
            double wide[2][2] = {{7, 7}, {7, 7}};
            int wideCount[2] = {-1, -1};
            wchar_t wideRest[2][16] = {{L'#'}, {L'#'}};
            EXPECT_EQ(swscanf_s(wideInput.c_str(), wideShortcut.c_str(), wide[0], &wideCount[0], wideRest[0], 16u),
                      swscanf_s(wideInput.c_str(), wideGeneral.c_str(), wide[1], &wideCount[1], wideRest[1], 16u));
            EXPECT_EQ(memcmp(wide[0], wide[1], sizeof(wide[0])), 0);
            EXPECT_EQ(wideCount[0], wideCount[1]);
        }
    }
}

struct SetScan {
    int result;
    char text[8];
    int count;
};

SetScan ScanSet(const char *input, const char *format)
{
    SetScan s{};
    memset(s.text, '#', sizeof(s.text));
    s.count = -1;
    s.result = sscanf_s(input, format, s.text, 8u, &s.count);
    return s;
}

TEST(SscanfSShortcut, OneRangeSetReadsAsTheGeneralBuilder)
{
    // {set the shortcut takes, the same set through the builder}
    const char *const sets[][2] = {
        {"%[a-z]%n", "%[a-za]%n"}, {"%[0-9]%n", "%[0-90]%n"}, {"%[--z]%n", "%[--z-]%n"}, {"%[a-a]%n", "%[aa]%n"},
        {"%[z-a]%n", "%[z-az]%n"}, {"%[a-]%n", "%[-a]%n"}, {"%[a-z%n", "%[a-za%n"},
    };
    const char *const inputs[] = {"abc", "xyz,", "a-z", "-", "za", "ABC", "aaaaaaaaaa", "09z", ""};
    for (const auto &set : sets) {
        for (const char *input : inputs) {
            SCOPED_TRACE(testing::Message() << set[0] << " over \"" << input << "\"");
            const SetScan shortcut = ScanSet(input, set[0]);
            const SetScan general = ScanSet(input, set[1]);
            EXPECT_EQ(shortcut.result, general.result);
            EXPECT_EQ(shortcut.count, general.count);
            EXPECT_EQ(std::string(shortcut.text, 8), std::string(general.text, 8));
        }
    }
}

} // namespace
