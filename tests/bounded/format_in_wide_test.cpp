// swscanf_s: the wide engine over wide strings.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "bounded/bounded.h"
#include "tests/support/guard_pages.h"

namespace {

// Switches to a UTF-8 locale for one test when the machine has one.
class ScopedUtf8 {
public:
    ScopedUtf8() : ok_(setlocale(LC_ALL, "C.UTF-8") != nullptr || setlocale(LC_ALL, "C.utf8") != nullptr) {}
    ~ScopedUtf8() { setlocale(LC_ALL, "C"); }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

TEST(SwscanfS, Integers)
{
    int value = 0;
    long long wide = 0;
    EXPECT_EQ(swscanf_s(L"  -42", L"%d", &value), 1);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(swscanf_s(L"0x1f", L"%i", &value), 1);
    EXPECT_EQ(value, 31);
    EXPECT_EQ(swscanf_s(L"99999999999999999999", L"%lld", &wide), 1);
    EXPECT_EQ(wide, INT64_MAX);
    // Only characters below 256 can be digits: U+0661 and U+FF11 end the number.
    EXPECT_EQ(swscanf_s(L"1\x0661", L"%d", &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(swscanf_s(L"\xFF11", L"%d", &value), 0);
    EXPECT_EQ(swscanf_s(L"1\x0130", L"%x", &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(swscanf_s(L"1,2", L"%d,%d", &value, &wide), 2);
}

TEST(SwscanfS, WideAndNarrowDestinations)
{
    wchar_t word[8];
    EXPECT_EQ(swscanf_s(L"ab\x263A cd", L"%ls", word, 8u), 1);
    EXPECT_EQ(std::wstring(word), L"ab\x263A");
    EXPECT_EQ(swscanf_s(L"abcd", L"%ls", word, 4u), 0);
    EXPECT_EQ(word[0], L'\0');
    // %s ends only at space and 9 to 13, also in the wide engine.
    EXPECT_EQ(swscanf_s(L"a\x3000" L"b", L"%ls", word, 8u), 1);
    EXPECT_EQ(std::wstring(word), L"a\x3000" L"b");
    wchar_t one = 0;
    EXPECT_EQ(swscanf_s(L" z", L"%lc", &one, 1u), 1);
    EXPECT_EQ(one, L' ');

    // Without l the destination is narrow; in the C locale only ASCII can be
    // spelled and other characters are skipped.
    char narrow[8];
    EXPECT_EQ(swscanf_s(L"a\x263A" L"b", L"%s", narrow, 8u), 1);
    EXPECT_STREQ(narrow, "ab");
    EXPECT_EQ(swscanf_s(L"\x263A x", L"%s", narrow, 8u), 0); // stored nothing
    EXPECT_EQ(swscanf_s(L"xyz", L"%hs", narrow, 3u), 0);
    EXPECT_STREQ(narrow, "");
}

TEST(SwscanfS, NarrowDestinationInUtf8NeedsRoomForWholeCharacters)
{
    ScopedUtf8 utf8;
    if (!utf8.ok()) {
        GTEST_SKIP() << "no UTF-8 locale";
    }
    qvtest::GuardedBuffer exact(4);
    EXPECT_EQ(swscanf_s(L"\x4E00", L"%s", exact.chars(), 4u), 1);
    EXPECT_STREQ(exact.chars(), "\xE4\xB8\x80");
    qvtest::GuardedBuffer tight(3);
    EXPECT_EQ(swscanf_s(L"\x4E00", L"%s", tight.chars(), 3u), 0);
    EXPECT_EQ(tight.chars()[0], '\0');
    // Narrow engine, wide destination: the bytes of one character are combined.
    wchar_t word[4];
    EXPECT_EQ(sscanf_s("\xE4\xB8\x80z", "%ls", word, 4u), 1);
    EXPECT_EQ(std::wstring(word), L"\x4E00z");
    EXPECT_EQ(sscanf_s("\xF0\x9F\x98\x80", "%ls", word, 4u), 1);
    EXPECT_EQ(std::wstring(word), L"\x1F600");
    EXPECT_EQ(sscanf_s("\xFFz", "%ls", word, 4u), 1); // an invalid byte does not swallow the next
    EXPECT_EQ(std::wstring(word), L"?z");
    EXPECT_EQ(sscanf_s("\xE4\xB8", "%ls", word, 4u), 1); // input ends inside the character
    EXPECT_EQ(std::wstring(word), L"?");
    // A byte that breaks an open sequence is not swallowed with it.
    EXPECT_EQ(sscanf_s("\xE4z", "%ls", word, 4u), 1);
    EXPECT_EQ(std::wstring(word), L"?z");
    EXPECT_EQ(sscanf_s("\xF0\x9F\xE4\xB8\x80", "%ls", word, 4u), 1);
    EXPECT_EQ(std::wstring(word), L"?\x4E00");
    int count = 0;
    char rest[4];
    EXPECT_EQ(sscanf_s("\xE4zy", "%lc%n%s", word, 1u, &count, rest, 4u), 2);
    EXPECT_EQ(word[0], L'?');
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(rest, "zy");
    // iswspace decides the whitespace of the format and before conversions.
    int value = 0;
    EXPECT_EQ(swscanf_s(L"\x3000" L"7", L"%d", &value), 1);
    EXPECT_EQ(value, 7);
}

TEST(SwscanfS, Sets)
{
    wchar_t word[8];
    EXPECT_EQ(swscanf_s(L"ab\x4E01z", L"%l[a-c\x4E00-\x4E05]", word, 8u), 1);
    EXPECT_EQ(std::wstring(word), L"ab\x4E01");
    // Characters at or above 65536 are never members.
    EXPECT_EQ(swscanf_s(L"\x1F600" L"a", L"%l[^a]", word, 8u), 1);
    EXPECT_EQ(std::wstring(word), L"\x1F600");
    EXPECT_EQ(swscanf_s(L"\x1F600", L"%l[\x1F600]", word, 8u), 0);
    EXPECT_EQ(swscanf_s(L"\xFFFF", L"%l[\xFFF0-\x1F600]", word, 8u), 1);
    EXPECT_EQ(swscanf_s(L"a]b", L"%l[]a]%l[b]", word, 8u, word + 4, 4u), 2);
    EXPECT_EQ(std::wstring(word), L"a]");
}

TEST(SwscanfS, FloatsCountsAndCapacities)
{
    double d = 0;
    EXPECT_EQ(swscanf_s(L"2.5e1", L"%lf", &d), 1);
    EXPECT_EQ(d, 25.0);
    int count = 0;
    int value = 0;
    EXPECT_EQ(swscanf_s(L"\x263A 12", L"%*lc %d%n", &value, &count), 1);
    EXPECT_EQ(count, 4);
    wchar_t word[2] = {L'q', 0};
    EXPECT_EQ(swscanf_s(L"ab", L"%ls", word, 1U << 29), 0);
    EXPECT_EQ(word[0], L'q');
    EXPECT_EQ(swscanf_s(L"ab", L"%ls", word, 0u), 0);
    EXPECT_EQ(word[0], L'q');
}

TEST(SwscanfS, RefusedArgumentsAndClearing)
{
    wchar_t word[4] = L"xyz";
    int value = 0;
    EXPECT_EQ(swscanf_s(nullptr, L"%d", &value), -1);
    EXPECT_EQ(swscanf_s(L"1", nullptr), -1);
    EXPECT_EQ(swscanf_s(L"", L"%ls", word, 4u), -1);
    EXPECT_EQ(word[0], L'\0');
    EXPECT_EQ(word[1], L'y');
    char narrow[4] = "xyz";
    EXPECT_EQ(swscanf_s(L"", L"%c", narrow, 4u), -1);
    EXPECT_EQ(narrow[0], '\0');
    EXPECT_EQ(narrow[1], 'y');
    EXPECT_EQ(swscanf_s(L"%", L"%%"), 0);
    EXPECT_EQ(swscanf_s(L"x", L"%%"), -1);
}

void ClearWithW(const wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    SecClearDestBufW(buffer, format, args);
    va_end(args);
}

TEST(SecClearDestBufW, ClearsOnlyTheFirstStringDestination)
{
    struct Case {
        int line;
        const wchar_t *buffer;
        const wchar_t *format;
        bool cleared;
    };
    const Case cases[] = {
        {__LINE__, L"long", L"%ls", true},
        {__LINE__, L"long", L"%lc", false},
        {__LINE__, L"", L"%lc", true},
        {__LINE__, L"", L"%l[^]]", true},
        {__LINE__, L"", L"%l[a", false},
        {__LINE__, L"", L"%*ls", false},
        {__LINE__, L"", L"%d", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        wchar_t word[2] = {L'q', L'r'};
        ClearWithW(c.buffer, c.format, word, 2u);
        EXPECT_EQ(word[0] == L'\0', c.cleared);
        EXPECT_EQ(word[1], L'r');
    }
    // Without l the destination is narrow: only its first byte is cleared.
    char narrow[4] = "xyz";
    ClearWithW(L"", L"%s", narrow, 4u);
    EXPECT_EQ(narrow[0], '\0');
    EXPECT_EQ(narrow[1], 'y');
    ClearWithW(L"", L"%ls", nullptr, 4u);
}

} // namespace
