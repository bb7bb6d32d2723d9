// The conversion decoder and the scan-set builder, checked as whole records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bounded/internal/scan_set.h"
#include "bounded/internal/scan_conversion.h"

namespace {

using namespace quorvantis::bounded;

// Builds the expected record. A negative width means the format gave none, so widthSet stays
// false; a width of 0 counts as given.
ScanRecord Record(uint32_t letter, int numberWidth, bool is64Bit, int isWide, int width = -1, bool suppress = false)
{
    ScanRecord record;
    record.letter = letter;
    record.numberWidth = numberWidth;
    record.is64Bit = is64Bit;
    record.isWideChar = isWide;
    record.widthSet = width >= 0;
    record.width = width < 0 ? 0 : width;
    record.suppress = suppress;
    return record;
}

TEST(SecDecodeScanFlag, Records)
{
    constexpr int N = SCAN_DEST_NARROW;
    constexpr int W = SCAN_DEST_WIDE;
    struct Case {
        int line;
        const char *text; // after the '%'
        ScanRecord expected;
        // The decoder stops on the letter itself, not behind it, so the caller still has to step
        // over it.
        size_t letterAt; // offset of the conversion letter
    };
    const Case cases[] = {
        {__LINE__, "d", Record('d', 1, false, N), 0},
        {__LINE__, "*5hhd", Record('d', -1, false, N, 5, true), 4},
        {__LINE__, "hd", Record('d', 0, false, N), 1},
        {__LINE__, "ld", Record('d', 2, true, W), 1},
        {__LINE__, "lld", Record('d', 3, true, N), 2},
        {__LINE__, "Lf", Record('f', 3, true, N), 1},
        {__LINE__, "zu", Record('u', 3, true, N), 1},
        {__LINE__, "ws", Record('s', 1, false, W), 1},
        {__LINE__, "hS", Record('S', 0, false, N), 1},
        {__LINE__, "S", Record('S', 1, false, W), 0},
        {__LINE__, "C", Record('C', 1, false, W), 0},
        {__LINE__, "I64x", Record('x', 1, true, N), 3},
        {__LINE__, "I32d", Record('d', 1, false, N), 3},
        {__LINE__, "lI32d", Record('d', 2, true, W), 4},
        {__LINE__, "Id", Record('d', 1, true, N), 1},
        {__LINE__, "Iu", Record('I', 1, true, N), 0},
        {__LINE__, "I3u", Record('I', 1, true, N), 0},
        {__LINE__, "Fd", Record('d', 1, false, N), 1},
        {__LINE__, "NF", Record(0, 1, false, N), 2}, // F and N are no conversions
        {__LINE__, "1h2d", Record('d', 0, false, N, 12), 3}, // digits continue the width
        {__LINE__, "214748369s", Record('s', 1, false, N, 214748369), 9},
        {__LINE__, "[", Record('[', 1, false, N), 0},
        {__LINE__, "%", Record('%', 1, false, N), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": %" << c.text);
        const char *p = c.text;
        ScanRecord record;
        DecodeResult result = SecDecodeScanFlag(&p, &record);
        // An expected letter of 0 stands for a format that ended before a conversion; the record's
        // other fields are not compared then.
        if (c.expected.letter == 0) {
            EXPECT_EQ(result, DecodeResult::FormatEnded);
        } else {
            EXPECT_EQ(result, DecodeResult::Ok);
            EXPECT_TRUE(record == c.expected);
        }
        // The position counts on both paths: "NF" runs out of format and must stop on the
        // terminator, offset 2.
        EXPECT_EQ(static_cast<size_t>(p - c.text), c.letterAt);
    }
}

TEST(SecDecodeScanFlag, WidthOverflowAndWideFormats)
{
    // 2147483690 is 43 above INT_MAX (2147483647). The nine digits 214748369 in the table above
    // are still accepted.
    const char *p = "2147483690d";
    ScanRecord record;
    EXPECT_EQ(SecDecodeScanFlag(&p, &record), DecodeResult::WidthOverflow);

    const wchar_t *w = L"3lc";
    ScanRecord wide;
    EXPECT_EQ(SecDecodeScanFlag(&w, &wide), DecodeResult::Ok);
    EXPECT_TRUE(wide == Record('c', 2, true, SCAN_DEST_WIDE, 3));
}

// The members of the set written at text, as a string of the bytes 1 to 255.
std::string Members(const char *text, bool *complement, size_t *endAt)
{
    // The set works on storage owned by its caller. These words start uninitialized, so Clear has
    // to run before the set is built.
    uint64_t words[NarrowScanSet::WORDS];
    NarrowScanSet set(words);
    set.Clear();
    // A null end means that the text ran out before a closing ']'; it is reported as npos.
    const char *end = SecBuildScanSet(text, &set, complement);
    *endAt = end == nullptr ? std::string::npos : static_cast<size_t>(end - text);
    std::string members;
    // Members come out in ascending byte order, whatever their order in the text, so "c-a]" is
    // expected as "-ac".
    for (uint32_t c = 1; c < 256; ++c) {
        if (set.Contains(c)) {
            members += static_cast<char>(c);
        }
    }
    return members;
}

TEST(SecBuildScanSet, MembersRangesAndEnds)
{
    struct Case {
        int line;
        const char *text; // after the '['
        const char *members;
        bool complement;
        size_t endAt; // offset of the closing ']'
    };
    // Complement is only reported as a flag: "^,]" stores the comma alone and inverts nothing. In
    // "a-c-e]" the c already closed a range, so the second '-' is a plain member. In "]-a]" the
    // leading ']' is a member and starts a range from 0x5D to 0x61, which gives five characters.
    const Case cases[] = {
        {__LINE__, "a-c]", "abc", false, 3},
        {__LINE__, "^,]", ",", true, 2},
        {__LINE__, "]]", "]", false, 1},
        {__LINE__, "^]a]", "]a", true, 3},
        {__LINE__, "a-]", "-a", false, 2},
        {__LINE__, "-a]", "-a", false, 2},
        {__LINE__, "c-a]", "-ac", false, 3},
        {__LINE__, "a-c-e]", "-abce", false, 5},
        {__LINE__, "]-a]", "]^_`a", false, 3},
        {__LINE__, "a-a]", "a", false, 3},
        {__LINE__, "abc", "abc", false, std::string::npos},
        {__LINE__, "^", "", true, std::string::npos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": [" << c.text);
        bool complement = false;
        size_t endAt = 0;
        EXPECT_EQ(Members(c.text, &complement, &endAt), c.members);
        EXPECT_EQ(complement, c.complement);
        EXPECT_EQ(endAt, c.endAt);
    }
}

// A range fills whole words between partial first and last ones; each end may
// sit on either side of a word boundary, and the wide table clips at its limit.
template <class Char, uint32_t Bits>
void ExpectRangesAcrossWords(const std::vector<uint32_t> &ends)
{
    std::vector<uint64_t> words(ScanSetBits<Bits>::WORDS);
    for (uint32_t low : ends) {
        for (uint32_t high : ends) {
            // A descending pair is no range but three separate members, as "c-a]" in the table
            // above shows.
            if (low > high) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << std::hex << low << "-" << high);
            // With a signed char, 255 is stored as -1, so the builder has to read the text as
            // unsigned bytes. No end may be 0, since that would terminate the text.
            const Char text[] = {static_cast<Char>(low), '-', static_cast<Char>(high), ']', 0};
            ScanSetBits<Bits> set(words.data());
            set.Clear();
            bool complement = false;
            ASSERT_EQ(SecBuildScanSet(text, &set, &complement), text + 3);
            uint32_t wrong = 0;
            // Runs 64 values past the table, where Contains must answer false instead of reading
            // beyond the words.
            for (uint32_t c = 0; c < Bits + 64; ++c) {
                // Mismatches are counted and checked once, so one bad range gives one failure and
                // not thousands.
                wrong += set.Contains(c) != (c >= low && c <= high && c < Bits) ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0U);
        }
    }
}

TEST(SecBuildScanSet, RangesAcrossWordBoundaries)
{
    // 63 is the last bit of the first word and 64 the first bit of the second.
    ExpectRangesAcrossWords<char, 256>({1, 63, 64, 65, 127, 128, 191, 192, 255});
    // 0xFFC0 is 1023 * 64, the start of the last word. A range from there to 0x10FFFF is clipped
    // at 0xFFFF, and one from 0x10000 upwards leaves the set empty.
    ExpectRangesAcrossWords<wchar_t, 65536>({1, 63, 64, 0x3FF, 0x400, 0xFFBF, 0xFFC0, 0xFFFF, 0x10000, 0x10FFFF});
}

} // namespace
