// sscanf_s over the string source: conversions, capacities and the result rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "bounded/bounded.h"
#include "tests/support/guard_pages.h"

namespace {

constexpr unsigned char CANARY = 0xA5;

// One integer conversion stored into a canary-filled 8-byte slot: the result,
// the bytes written (size of them) and the untouched rest are all checked.
struct IntCase {
    int line;
    const char *format;
    const char *input;
    int result;
    uint64_t value; // compared over the low `size` bytes
    size_t size;    // bytes the conversion stores; 0 when nothing is stored
};

void CheckInt(const IntCase &c)
{
    SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.format << " over \"" << c.input << "\"");
    unsigned char slot[16];
    memset(slot, CANARY, sizeof(slot));
    EXPECT_EQ(sscanf_s(c.input, c.format, slot), c.result);
    unsigned char expected[16];
    memset(expected, CANARY, sizeof(expected));
    memcpy(expected, &c.value, c.size); // little-endian on every target
    EXPECT_EQ(0, memcmp(slot, expected, sizeof(slot)));
}

TEST(SscanfS, IntegersOfEverySizeAndBaseWithOverflow)
{
    const IntCase cases[] = {
        {__LINE__, "%d", "123", 1, 123, 4},
        {__LINE__, "%d", "-123", 1, static_cast<uint32_t>(-123), 4},
        {__LINE__, "%d", "+7", 1, 7, 4},
        {__LINE__, "%d", " \t\n42", 1, 42, 4},
        {__LINE__, "%d", "3000000000", 1, 3000000000U, 4}, // fits 64 bits: high bits cut
        {__LINE__, "%d", "99999999999999999999", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%d", "-99999999999999999999", 1, 0, 4},
        {__LINE__, "%d", "9223372036854775808", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%d", "-9223372036854775808", 1, 0, 4},
        {__LINE__, "%d", "-9223372036854775809", 1, 0, 4},
        {__LINE__, "%d", "18446744073709551615", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%d", "18446744073709551616", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%u", "-5", 1, 4294967291U, 4},
        {__LINE__, "%u", "4294967296", 1, 0, 4},
        {__LINE__, "%u", "-4294967296", 1, 0, 4},
        {__LINE__, "%u", "-4294967297", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%u", "99999999999999999999", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%u", "-99999999999999999999", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%u", "-18446744073709551615", 1, 0xFFFFFFFFU, 4}, // fits 64 bits, but above 2^32
        {__LINE__, "%lld", "99999999999999999999", 1, 0x7FFFFFFFFFFFFFFFULL, 8},
        {__LINE__, "%lld", "-99999999999999999999", 1, 0x8000000000000000ULL, 8},
        {__LINE__, "%lld", "9223372036854775808", 1, 0x7FFFFFFFFFFFFFFFULL, 8},
        {__LINE__, "%lld", "-9223372036854775808", 1, 0x8000000000000000ULL, 8},
        {__LINE__, "%lld", "-9223372036854775807", 1, 0x8000000000000001ULL, 8},
        {__LINE__, "%lld", "-9223372036854775809", 1, 0x8000000000000000ULL, 8},
        {__LINE__, "%lld", "-18446744073709551615", 1, 0x8000000000000000ULL, 8},
        {__LINE__, "%llu", "-18446744073709551615", 1, 1, 8},
        {__LINE__, "%llu", "-18446744073709551616", 1, UINT64_MAX, 8},
        {__LINE__, "%llx", "-1", 1, UINT64_MAX, 8},
        {__LINE__, "%lli", "0x10000000000000000", 1, 0x7FFFFFFFFFFFFFFFULL, 8},
        {__LINE__, "%i", "0x10000000000000000", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%i", "-0x10000000000000000", 1, 0, 4},
        {__LINE__, "%llu", "18446744073709551615", 1, UINT64_MAX, 8},
        {__LINE__, "%llu", "18446744073709551616", 1, UINT64_MAX, 8},
        {__LINE__, "%llu", "-1", 1, UINT64_MAX, 8},
        {__LINE__, "%ld", "-2", 1, static_cast<uint64_t>(-2), 8},
        {__LINE__, "%jd", "5", 1, 5, 8},
        {__LINE__, "%zu", "5", 1, 5, 8},
        {__LINE__, "%Lx", "ff", 1, 255, 8},
        {__LINE__, "%hd", "40000", 1, 40000 & 0xFFFF, 2},
        {__LINE__, "%hd", "-2", 1, 0xFFFE, 2},
        {__LINE__, "%hd", "99999999999999999999", 1, 0xFFFF, 2},
        {__LINE__, "%hd", "-99999999999999999999", 1, 0, 2},
        {__LINE__, "%hd", "9223372036854775808", 1, 0xFFFF, 2},
        {__LINE__, "%hu", "99999999999999999999", 1, 0xFFFF, 2},
        {__LINE__, "%hu", "-99999999999999999999", 1, 0xFFFF, 2},
        {__LINE__, "%hu", "-5", 1, 0xFFFB, 2},
        {__LINE__, "%hd", "-9223372036854775809", 1, 0, 2}, // INT64_MIN cut to 16 bits
        {__LINE__, "%hhd", "9223372036854775808", 1, 0xFF, 1},
        {__LINE__, "%hhd", "-1", 1, 0xFF, 1},
        {__LINE__, "%hhu", "300", 1, 44, 1},
        {__LINE__, "%x", "ff", 1, 255, 4},
        {__LINE__, "%X", "0XfF", 1, 255, 4},
        {__LINE__, "%x", "fffffffffffffffff", 1, 0xFFFFFFFFU, 4},
        {__LINE__, "%llx", "fffffffffffffffff", 1, UINT64_MAX, 8},
        {__LINE__, "%llx", "ffffffffffffffff", 1, UINT64_MAX, 8},
        {__LINE__, "%o", "777", 1, 511, 4},
        {__LINE__, "%llo", "2000000000000000000000", 1, UINT64_MAX, 8}, // 2^64 in octal
        {__LINE__, "%llo", "1777777777777777777777", 1, UINT64_MAX, 8}, // 2^64 - 1: no overflow
        {__LINE__, "%llo", "-2000000000000000000000", 1, UINT64_MAX, 8},
        {__LINE__, "%o", "8", 0, 0, 0},
        {__LINE__, "%I64d", "-5", 1, static_cast<uint64_t>(-5), 8},
        {__LINE__, "%I32d", "7", 1, 7, 4},
        {__LINE__, "%Id", "7", 1, 7, 8},
        {__LINE__, "%Iu", "7u", 1, 7, 8}, // the I converts; the u is a literal
        {__LINE__, "%Iu", "7v", 1, 7, 8},
    };
    for (const IntCase &c : cases) {
        CheckInt(c);
    }
}

// Runs longer than the digits that can never overflow 64 bits (19 decimal,
// 16 hexadecimal, 21 octal): leading zeros carry the overflow test past that
// count, and a width can end the run right at it.
TEST(SscanfS, LongDigitRunsKeepTheOverflowTest)
{
    const IntCase cases[] = {
        {__LINE__, "%llu", "000000000000000000000000000042", 1, 42, 8},
        {__LINE__, "%llu", "0000018446744073709551615", 1, UINT64_MAX, 8},
        {__LINE__, "%lld", "0000018446744073709551616", 1, 0x7FFFFFFFFFFFFFFFULL, 8},
        {__LINE__, "%d", "-000000000000000000000000000007", 1, static_cast<uint32_t>(-7), 4},
        {__LINE__, "%19llu", "18446744073709551616", 1, 1844674407370955161ULL, 8},
        {__LINE__, "%20lld", "184467440737095516160", 1, 0x7FFFFFFFFFFFFFFFULL, 8},
        {__LINE__, "%llx", "00000000000000000000ff", 1, 255, 8},
        {__LINE__, "%llx", "00000010000000000000000", 1, UINT64_MAX, 8},
        {__LINE__, "%lli", "0x0000000000000000010000000000000000", 1, 0x7FFFFFFFFFFFFFFFULL, 8},
        {__LINE__, "%llo", "0000000000000000000000000017", 1, 15, 8},
        {__LINE__, "%llo", "000002000000000000000000000", 1, UINT64_MAX, 8},
        {__LINE__, "%lli", "0000000000000000000000000017", 1, 15, 8},
    };
    for (const IntCase &c : cases) {
        CheckInt(c);
    }
}

TEST(SscanfS, PrefixesPointersAndWidths)
{
    const IntCase cases[] = {
        {__LINE__, "%i", "0x1A", 1, 26, 4},
        {__LINE__, "%i", "017", 1, 15, 4},
        {__LINE__, "%i", "-0x10", 1, static_cast<uint32_t>(-16), 4},
        {__LINE__, "%i", "0", 1, 0, 4},
        {__LINE__, "%i", "08", 1, 0, 4}, // octal: the 8 stays unread
        {__LINE__, "%i", "12", 1, 12, 4},
        {__LINE__, "%x", "0x1A", 1, 26, 4},
        {__LINE__, "%x", "0xz", 0, 0, 0},   // the 0x is consumed, no digit follows
        {__LINE__, "%x", "0x", -1, 0, 0},   // input ended
        {__LINE__, "%1x", "0x5", 1, 0, 4},  // the width ends after the 0
        {__LINE__, "%2x", "0x5", 0, 0, 0},  // the width ends after the x
        {__LINE__, "%d", "0x5", 1, 0, 4},   // no prefix for %d
        {__LINE__, "%p", "1a2b", 1, 0x1A2B, 8},
        {__LINE__, "%p", "0x1a2b", 1, 0, 8}, // no prefix for %p
        {__LINE__, "%3d", "12345", 1, 123, 4},
        {__LINE__, "%2d", "-5", 1, static_cast<uint32_t>(-5), 4},
        {__LINE__, "%1d", "-5", 0, 0, 0},
        {__LINE__, "%0d", "5", 0, 0, 0},
        {__LINE__, "%00d", "5", 0, 0, 0},
        {__LINE__, "%05d", "123456", 1, 12345, 4},
        {__LINE__, "%10d", "12345678901", 1, 1234567890, 4},
        {__LINE__, "%123d", "42", 1, 42, 4},
        {__LINE__, "%010d", "42", 1, 42, 4},
        {__LINE__, "%d", "x", 0, 0, 0},
        {__LINE__, "%d", "-", -1, 0, 0},
        {__LINE__, "%d", "   ", -1, 0, 0},
    };
    for (const IntCase &c : cases) {
        CheckInt(c);
    }
}

TEST(SscanfS, WidthLeavesTheRestForTheNextConversion)
{
    int first = 0;
    int second = 0;
    EXPECT_EQ(sscanf_s("12345", "%3d%d", &first, &second), 2);
    EXPECT_EQ(first, 123);
    EXPECT_EQ(second, 45);
}

// One %s, %c or %[ into a buffer of exactly `capacity` bytes that ends at a
// guard page, so any write past the capacity faults.
struct StringCase {
    int line;
    const char *format;
    const char *input;
    unsigned capacity;
    int result;
    const char *stored; // expected bytes; nullptr: the buffer is untouched
    size_t storedLength; // bytes compared (the terminator included where stored)
};

void CheckString(const StringCase &c)
{
    SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.format << " over \"" << c.input << "\"");
    // Refused capacities get a small buffer: nothing may be written to it.
    qvtest::GuardedBuffer buffer(c.capacity == 0 || c.capacity > 64 ? 16 : c.capacity);
    EXPECT_EQ(sscanf_s(c.input, c.format, buffer.chars(), c.capacity), c.result);
    if (c.stored == nullptr) {
        for (size_t i = 0; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer.data()[i], CANARY) << "byte " << i;
        }
        return;
    }
    EXPECT_EQ(std::string(buffer.chars(), c.storedLength), std::string(c.stored, c.storedLength));
}

TEST(SscanfS, StringsCharactersAndSetsAtTheirCapacity)
{
    const StringCase cases[] = {
        {__LINE__, "%s", "abc", 4, 1, "abc", 4},
        {__LINE__, "%s", "abcd", 4, 0, "", 1}, // does not fit: emptied
        {__LINE__, "%s", "a", 1, 0, "", 1},    // no room beside the terminator
        {__LINE__, "%s", "  abc def", 8, 1, "abc", 4},
        {__LINE__, "%s", "ab\tc", 8, 1, "ab", 3},
        {__LINE__, "%5s", "abcdefgh", 8, 1, "abcde", 6},
        {__LINE__, "%5s", "abcdefgh", 6, 1, "abcde", 6},
        {__LINE__, "%c", "  x", 1, 1, " ", 1}, // no whitespace skip, no terminator
        {__LINE__, "%3c", "abcd", 3, 1, "abc", 3},
        {__LINE__, "%3c", "abc", 2, 0, "", 1},
        {__LINE__, "%3c", "ab", 4, 1, "ab", 2}, // input ends early
        {__LINE__, "%[a-c]", "abcd", 8, 1, "abc", 4},
        {__LINE__, "%[a-c]", "abcd", 3, 0, "", 1},
        {__LINE__, "%[^,]", "x,y", 8, 1, "x", 2},
        {__LINE__, "%[]]", "]]a", 8, 1, "]]", 3},
        {__LINE__, "%[^]]", "ab]c", 8, 1, "ab", 3},
        {__LINE__, "%[a-]", "a-b", 8, 1, "a-", 3},
        {__LINE__, "%[c-a]", "c-ab", 8, 1, "c-a", 4}, // descending: c, '-' and a only
        {__LINE__, "%[a-cx-z]", "abyzd", 8, 1, "abyz", 5},
        {__LINE__, "%[a-c-e]", "-ebd", 8, 1, "-eb", 4}, // a range's end starts no range
        {__LINE__, "%[^\n]", "line one\nrest", 16, 1, "line one", 9},
        {__LINE__, "%[a-c]", "xyz", 8, 0, nullptr, 0},
        {__LINE__, "%[abc", "abc", 8, 0, "", 1}, // unterminated set
        {__LINE__, "%{abc}", "abc", 8, 0, nullptr, 0},
        {__LINE__, "%s", "abc", 0, 0, nullptr, 0},           // capacity 0
        {__LINE__, "%s", "abc", 0x80000000U, 0, nullptr, 0}, // above the limit
        {__LINE__, "%*s%s", "ab cd", 1, 0, "", 1},
        {__LINE__, "%s", "abc", 0x7FFFFFFFU, 1, "abc", 4},   // the largest capacity
        {__LINE__, "%12s", "abcdefghijklmnop", 16, 1, "abcdefghijkl", 13},
        {__LINE__, "%100s", "abc", 8, 1, "abc", 4},
        {__LINE__, "%00s", "abc", 8, 0, nullptr, 0},
        {__LINE__, "%3[a-c]", "abcabc", 8, 1, "abc", 4},
        {__LINE__, "%12[a-c]", "abcabcabcabcabc", 16, 1, "abcabcabcabc", 13},
    };
    for (const StringCase &c : cases) {
        CheckString(c);
    }
}

// A destination that overlaps the input, in either direction, still receives
// the whole word: every length through the small-move tiers and past them.
TEST(SscanfS, StringReadIntoItsOwnInput)
{
    for (size_t length = 1; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const std::string word = std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCD").substr(0, length);
        char buffer[64];
        const std::string lower = "  " + word; // the destination starts two bytes before the word
        memcpy(buffer, lower.c_str(), lower.size() + 1);
        EXPECT_EQ(sscanf_s(buffer, "%s", buffer, 64u), 1);
        EXPECT_EQ(std::string(buffer), word);
        memcpy(buffer, word.c_str(), word.size() + 1); // the destination starts one byte after it
        EXPECT_EQ(sscanf_s(buffer, "%s", buffer + 1, 63u), 1);
        EXPECT_EQ(std::string(buffer + 1), word);
    }
}

TEST(SscanfS, SuppressedStringsTakeNoArguments)
{
    char word[8] = "";
    EXPECT_EQ(sscanf_s("ab cd", "%*s%s", word, 8u), 1);
    EXPECT_STREQ(word, "cd");
    EXPECT_EQ(sscanf_s("ab", "%*c%c", word, 1u), 1);
    EXPECT_EQ(word[0], 'b');
    EXPECT_EQ(sscanf_s("xx12", "%*[x]%s", word, 8u), 1);
    EXPECT_STREQ(word, "12");
}

TEST(SscanfS, NumberThenStringStopsWhereTheStringDoesNotFit)
{
    int number = 0;
    char word[4];
    EXPECT_EQ(sscanf_s("12abc", "%d%s", &number, word, 4u), 2);
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(word, "abc");
    int after = 77;
    EXPECT_EQ(sscanf_s("12abc 5", "%d%s%d", &number, word, 3u, &after), 1);
    EXPECT_STREQ(word, "");
    EXPECT_EQ(after, 77);
}

TEST(SscanfS, WideDestinationsFromNarrowInput)
{
    wchar_t wide[4];
    EXPECT_EQ(sscanf_s("abc", "%ls", wide, 4u), 1);
    EXPECT_EQ(std::wstring(wide), L"abc");
    EXPECT_EQ(sscanf_s("abcd", "%S", wide, 4u), 0);
    EXPECT_EQ(wide[0], L'\0');
    wchar_t one = 0;
    EXPECT_EQ(sscanf_s("Z", "%C", &one, 1u), 1);
    EXPECT_EQ(one, L'Z');
    // Multibyte conversion is the platform's: in the C locale glibc refuses a
    // byte above 0x7F, which becomes '?', and musl maps it to U+DFE9.
    wchar_t platform = 0;
    mbstate_t state {};
    const size_t converted = mbrtowc(&platform, "\xE9", 1, &state);
    const wchar_t expected = converted == static_cast<size_t>(-1) || converted == static_cast<size_t>(-2) ? L'?' : platform;
    EXPECT_EQ(sscanf_s("a\xE9z", "%ls", wide, 4u), 1);
    EXPECT_EQ(std::wstring(wide), std::wstring(L"a") + expected + L"z");
}

TEST(SscanfS, CountOfConsumedCharacters)
{
    int number = 0;
    int count = -1;
    EXPECT_EQ(sscanf_s("12", "%d%n", &number, &count), 1);
    EXPECT_EQ(count, 2); // reaching the end of input consumes nothing
    EXPECT_EQ(sscanf_s("  12 x", "%d%n", &number, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sscanf_s("abc", "%n", &count), 0); // counted as matched only
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sscanf_s("1 2", "%*d%n", &count), 0);
    EXPECT_EQ(count, 1);

    unsigned char slot[16];
    memset(slot, CANARY, sizeof(slot));
    EXPECT_EQ(sscanf_s("abc", "%*s%hhn", slot), 0);
    EXPECT_EQ(slot[0], 3);
    EXPECT_EQ(slot[1], CANARY);
    memset(slot, CANARY, sizeof(slot));
    EXPECT_EQ(sscanf_s("abc", "%*s%lln", slot), 0);
    long long wide = 0;
    memcpy(&wide, slot, sizeof(wide));
    EXPECT_EQ(wide, 3);
    EXPECT_EQ(slot[8], CANARY);
}

TEST(SscanfS, FloatingTextConvertedByStrtod)
{
    float f = 0;
    double d = 0;
    EXPECT_EQ(sscanf_s("1.5e3", "%f", &f), 1);
    EXPECT_EQ(f, 1500.0f);
    EXPECT_EQ(sscanf_s("1.5e3", "%lf", &d), 1);
    EXPECT_EQ(d, 1500.0);
    EXPECT_EQ(sscanf_s("-2.5E-2", "%Le", &d), 1);
    EXPECT_EQ(d, -0.025);
    EXPECT_EQ(sscanf_s("+3", "%g", &f), 1);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(sscanf_s(".5", "%lf", &d), 1);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(sscanf_s("1.2345", "%3lf", &d), 1);
    EXPECT_EQ(d, 1.2);
    EXPECT_EQ(sscanf_s("1e", "%lf", &d), 1);
    EXPECT_EQ(d, 1.0);

    d = 9;
    EXPECT_EQ(sscanf_s("inf", "%lf", &d), 0);
    EXPECT_EQ(sscanf_s(".", "%lf", &d), -1);
    EXPECT_EQ(sscanf_s(".x", "%lf", &d), 0);
    EXPECT_EQ(sscanf_s("-", "%lf", &d), -1);
    EXPECT_EQ(d, 9);

    char rest[4];
    EXPECT_EQ(sscanf_s("0x10", "%lf%s", &d, rest, 4u), 2); // no hexadecimal forms
    EXPECT_EQ(d, 0.0);
    EXPECT_STREQ(rest, "x10");
}

TEST(SscanfS, FloatingTextLongerThanTheStackBlock)
{
    std::string text(1000, '0');
    text += "1.25";
    double d = 0;
    EXPECT_EQ(sscanf_s(text.c_str(), "%lf", &d), 1);
    EXPECT_EQ(d, 1.25);
    std::string exponent = "1e-" + std::string(700, '0') + "3";
    EXPECT_EQ(sscanf_s(exponent.c_str(), "%lf", &d), 1);
    EXPECT_EQ(d, 1e-3);
}

TEST(SscanfS, ResultRule)
{
    int a = 0;
    int b = 0;
    EXPECT_EQ(sscanf_s("1 2", "%*d%d", &a), 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(sscanf_s("1", "%*d%d", &a), 0);   // ended after a suppressed conversion
    EXPECT_EQ(sscanf_s("1", "%d %d", &a, &b), 1); // ended early
    EXPECT_EQ(sscanf_s(" ", "%d", &a), -1);
    EXPECT_EQ(sscanf_s("%", "%%"), 0);
    EXPECT_EQ(sscanf_s("x", "%%"), -1);
    EXPECT_EQ(sscanf_s(" %5", "%%%d", &a), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(sscanf_s("b5", "a%d", &a), 0); // a literal mismatch is no error
    EXPECT_EQ(sscanf_s("5", "%d,", &a), 1);
    EXPECT_EQ(sscanf_s("5 x", "%d %a", &a), -1); // literal conversion mismatch is an error
    EXPECT_EQ(sscanf_s("5 a", "%d %a", &a), 1);
    EXPECT_EQ(sscanf_s("5 6", "%d", nullptr), -1);
    EXPECT_EQ(sscanf_s("5 6 ", "%d %d", &a, nullptr), -1);
    EXPECT_EQ(sscanf_s("5 6", "%d %d", &a, nullptr), 1); // input had ended
}

TEST(SscanfS, FormatErrors)
{
    int a = 7;
    EXPECT_EQ(sscanf_s("5", "%2147483690d", &a), -1); // width overflow
    EXPECT_EQ(sscanf_s("5", "%214748369d", &a), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(sscanf_s("5 6", "%d %", &a), -1); // the format ends inside a conversion
    EXPECT_EQ(sscanf_s("5 6", "%d %l", &a), -1);
}

TEST(SscanfS, RefusedArguments)
{
    int a = 3;
    char word[4] = "xyz";
    EXPECT_EQ(sscanf_s(nullptr, "%d", &a), -1);
    EXPECT_EQ(sscanf_s("5", nullptr), -1);
    EXPECT_EQ(sscanf_s("", "%d", &a), -1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(sscanf_s("", "%s", word, 4u), -1);
    EXPECT_EQ(word[0], '\0');
    strcpy(word, "xyz");
    EXPECT_EQ(sscanf_s("", "%c", word, 4u), -1);
    EXPECT_EQ(word[0], '\0');
    strcpy(word, "xyz");
    EXPECT_EQ(sscanf_s("", "%s", word, 0u), -1);
    EXPECT_EQ(word[0], 'x');
}

// SecClearDestBuf is what an over-long (non-empty) input string reaches.
void ClearWith(const char *buffer, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SecClearDestBuf(buffer, format, args);
    va_end(args);
}

TEST(SecClearDestBuf, ClearsOnlyTheFirstStringDestination)
{
    struct Case {
        int line;
        const char *buffer;
        const char *format;
        bool cleared;
    };
    const Case cases[] = {
        {__LINE__, "long", "%s", true},
        {__LINE__, "long", "x%5s", true},
        {__LINE__, "long", "%c", false},
        {__LINE__, "long", "%[a]", false},
        {__LINE__, "", "%c", true},
        {__LINE__, "", "%[a]", true},
        {__LINE__, "", "%[]]", true},
        {__LINE__, "", "%[a", false},
        {__LINE__, "", "%{a}", false},
        {__LINE__, "", "%*s", false},
        {__LINE__, "", "%d", false},
        {__LINE__, "", "no conversion", false},
        {__LINE__, "", "%2147483690s", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        char word[4] = "xyz";
        ClearWith(c.buffer, c.format, word, 4u);
        EXPECT_EQ(word[0] == '\0', c.cleared);
        EXPECT_EQ(word[1], 'y');
    }
    wchar_t wide[2] = {L'q', L'r'};
    ClearWith("", "%ls", wide, 2u);
    EXPECT_EQ(wide[0], L'\0');
    EXPECT_EQ(wide[1], L'r');
    char word[2] = "x";
    ClearWith("", "%s", word, 0u);
    EXPECT_EQ(word[0], 'x');
    ClearWith("", "%s", nullptr, 4u);
}

} // namespace

namespace {

// Strings and sets read a block of 16 bytes at a time. Every input ends
// right before a guard page, at every length around the block size, so a
// read past the terminator faults (and AddressSanitizer sees the rest); the
// results are glibc's sscanf with the same width. Where glibc is not the C
// library, %20c over fewer than 20 characters is checked against the values
// stated here instead (musl's sscanf gives up on such input).
TEST(SscanfS, StringsAndSetsEndingAtAPageBoundary)
{
    struct Conversion {
        const char *ours;   // takes a capacity of 64
        const char *theirs; // the same with a width
    };
    const Conversion conversions[] = {
        {"%s", "%63s"},           {"%5s", "%5s"},         {"%[a-z]", "%63[a-z]"},
        {"%[^,]", "%63[^,]"},     {"%17[a-z ]", "%17[a-z ]"}, {"%[a-fx-z0-9_]", "%63[a-fx-z0-9_]"},
        {"%[a-cf-hk-mp-rv-x]", "%63[a-cf-hk-mp-rv-x]"}, {"%20c", "%20c"},
    };
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
    for (size_t length = 1; length <= 48; ++length) {
        for (size_t stop : {length, length / 2}) { // a run to the end, or one that ends at a ','
            std::string input;
            for (size_t i = 0; i < length; ++i) {
                input += alphabet[(i * 7 + length) % (sizeof(alphabet) - 1)];
            }
            if (stop < length) {
                input[stop] = ',';
            }
            qvtest::GuardedBuffer guarded(input.size() + 1);
            memcpy(guarded.chars(), input.c_str(), input.size() + 1);
            for (const Conversion &c : conversions) {
                SCOPED_TRACE(testing::Message() << c.ours << " over \"" << input << "\"");
                char ours[64];
                char theirs[64];
                memset(ours, CANARY, sizeof(ours));
                memset(theirs, CANARY, sizeof(theirs));
                int n = 0;
                int m = 0;
                std::string withCount = std::string(c.ours) + "%n";
                std::string theirsWithCount = std::string(c.theirs) + "%n";
                const int result = sscanf_s(guarded.chars(), withCount.c_str(), ours, 64u, &n);
#if defined(__GLIBC__)
                const bool stated = false;
#else
                const bool stated = strcmp(c.ours, "%20c") == 0 && input.size() < 20;
#endif
                int expected = 1; // the characters there are, as many as they are
                if (stated) {
                    memcpy(theirs, input.data(), input.size());
                    m = static_cast<int>(input.size());
                } else {
                    expected = sscanf(input.c_str(), theirsWithCount.c_str(), theirs, &m);
                }
                ASSERT_EQ(result, expected);
                ASSERT_EQ(n, m);
                ASSERT_EQ(0, memcmp(ours, theirs, sizeof(ours)));
            }
        }
    }
}

// A text that does not fit is still measured only up to the terminator.
TEST(SscanfS, StringThatDoesNotFitAtAPageBoundary)
{
    for (size_t length = 15; length <= 40; ++length) {
        SCOPED_TRACE(length);
        qvtest::GuardedBuffer guarded(length + 1);
        memset(guarded.chars(), 'q', length);
        guarded.chars()[length] = '\0';
        char word[8];
        memset(word, CANARY, sizeof(word));
        EXPECT_EQ(sscanf_s(guarded.chars(), "%s", word, 8u), 0);
        EXPECT_EQ(word[0], '\0');
        EXPECT_EQ(std::string(word + 1, 6), std::string(6, 'q')); // stored, then emptied
        EXPECT_EQ(static_cast<unsigned char>(word[7]), CANARY);
        EXPECT_EQ(sscanf_s(guarded.chars(), "%[q]", word, 8u), 0);
        EXPECT_EQ(word[0], '\0');
    }
}

} // namespace
