// The shortcuts of the input engine against its general path: a plain %d
// over a string and a one-range scanset give what the same conversion
// through the general path gives (%99d never takes the shortcut, and a set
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
