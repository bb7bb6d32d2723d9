// The conversion parser and the float conversion copy, alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bounded/internal/format_float.h"
#include "bounded/internal/format_parser.h"

namespace quorvantis::bounded {
namespace {

// Hands out the ints a row lists for its '*'s; running out is a test failure.
struct MockArgs {
    // Served in order, one for each '*': "*.*s" with {3, 2} gives width 3 first, then precision 2.
    std::vector<int> ints;
    size_t next = 0;
    int NextInt()
    {
        // The failure is recorded without stopping the test, and the 0 gives the parser a harmless
        // value to go on with.
        if (next >= ints.size()) {
            ADD_FAILURE() << "parser took more arguments than the format has '*'";
            return 0;
        }
        return ints[next++];
    }
};

// A precision of -1 stands for none given, which differs from an explicit 0: "d" expects -1, while
// ".00d" and "10.f" expect 0. Fields not set here keep the defaults of FormatRecord.
FormatRecord Record(char conversion, uint32_t flags = 0, int width = 0, int precision = -1)
{
    FormatRecord record;
    record.conversion = conversion;
    record.flags = flags;
    record.width = width;
    record.precision = precision;
    return record;
}

// Marks which numbers came from a '*'. The mark stays even where the argument counts as no
// precision: ".*d" with -1 expects precision -1 and precisionFromArg set.
FormatRecord FromArgs(FormatRecord record, bool width, bool precision)
{
    record.widthFromArg = width;
    record.precisionFromArg = precision;
    return record;
}

struct Row {
    // Filled with __LINE__ in the table, so that a failure names the row itself and not the shared
    // loop in CheckRows.
    int line;
    const char *text;  // the format after its '%'
    std::vector<int> ints;
    ParseOutcome outcome;
    FormatRecord expected;  // compared when the outcome is not Error
    size_t consumed;      // characters used, likewise
};

// Parses each row twice, as narrow and as wide text. The narrow run is held against the table, the
// wide run against the narrow result.
void CheckRows(const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": \"%" << row.text << '"');
        MockArgs args{row.ints};
        FormatRecord record;
        const char *cursor = row.text;
        // The parser moves the cursor as it reads, so its distance from row.text is the number of
        // characters used. For "dx" that is 1: the x is left for the caller.
        const ParseOutcome outcome = ParseConversion(cursor, args, record);
        // A wrong outcome leaves CheckRows at once, so the rows after it do not run. The other
        // checks let the loop go on.
        ASSERT_EQ(outcome, row.outcome);
        if (outcome != ParseOutcome::Error) {
            EXPECT_EQ(record, row.expected) << "flags " << std::hex << record.flags << " width " << std::dec
                                          << record.width << " precision " << record.precision;
            EXPECT_EQ(static_cast<size_t>(cursor - row.text), row.consumed);
        }
        // The wide parser reads the same grammar.
        std::wstring wide(row.text, row.text + std::char_traits<char>::length(row.text));
        // The wide run needs its own copy of the ints, because the narrow run has already moved
        // next forward in args.
        MockArgs wideArgs{row.ints};
        FormatRecord wideRecord;
        const wchar_t *wideCursor = wide.c_str();
        EXPECT_EQ(ParseConversion(wideCursor, wideArgs, wideRecord), outcome);
        if (outcome != ParseOutcome::Error) {
            EXPECT_EQ(wideRecord, record);
        }
    }
}

constexpr ParseOutcome kConv = ParseOutcome::Conversion;
constexpr ParseOutcome kLit = ParseOutcome::Literal;
constexpr ParseOutcome kErr = ParseOutcome::Error;

TEST(FormatParser, FlagsWidthPrecision)
{
    // Zeros before any other digit are flags, so "000d" has width 0, while in "100d" they belong
    // to the width. A negative '*' width becomes the left flag and its positive value: -5 gives
    // kFlagLeft and 5. Digits after a '*' are read but ignored, so "*93d" with 4 keeps width 4 and
    // still uses four characters. 214748369 is accepted because the value before its last digit is
    // 21474836, the largest that may take another digit.
    CheckRows({
        {__LINE__, "d", {}, kConv, Record('d'), 1},
        {__LINE__, "dx", {}, kConv, Record('d'), 1},
        {__LINE__, "-+ #0d", {}, kConv, Record('d', kFlagLeft | kFlagSign | kFlagSpace | kFlagAlternate | kFlagZero), 6},
        {__LINE__, "08.3x", {}, kConv, Record('x', kFlagZero, 8, 3), 5},
        {__LINE__, "10.f", {}, kConv, Record('f', 0, 10, 0), 4},
        {__LINE__, "000d", {}, kConv, Record('d', kFlagZero), 4},
        {__LINE__, "100d", {}, kConv, Record('d', 0, 100), 4},
        {__LINE__, ".00d", {}, kConv, Record('d', 0, 0, 0), 4},
        {__LINE__, "*d", {-5}, kConv, FromArgs(Record('d', kFlagLeft, 5), true, false), 2},
        {__LINE__, "*93d", {4}, kConv, FromArgs(Record('d', 0, 4), true, false), 4},
        {__LINE__, ".*d", {-1}, kConv, FromArgs(Record('d'), false, true), 3},
        {__LINE__, "*.*s", {3, 2}, kConv, FromArgs(Record('s', 0, 3, 2), true, true), 4},
        {__LINE__, "214748369d", {}, kConv, Record('d', 0, 214748369), 10},
        {__LINE__, ".214748369d", {}, kConv, Record('d', 0, 0, 214748369), 11},
        {__LINE__, "*d", {SEC_MAX_WIDTH}, kConv, FromArgs(Record('d', 0, SEC_MAX_WIDTH), true, false), 2},
        {__LINE__, "%", {}, kLit, Record('%'), 1},
    });
}

// One precision digit and a conversion take a shorter road; its edges must
// read as the full grammar does.
TEST(FormatParser, OneDigitPrecision)
{
    // Each row with something other than a plain conversion after the digit must fall back
    // correctly: a second digit (35), a size marker (l), the end of the text, or a letter that is
    // refused. ".f" has no digit at all and means precision 0.
    CheckRows({
        {__LINE__, ".3f", {}, kConv, Record('f', 0, 0, 3), 3},
        {__LINE__, ".0e", {}, kConv, Record('e', 0, 0, 0), 3},
        {__LINE__, ".9sx", {}, kConv, Record('s', 0, 0, 9), 3},
        {__LINE__, ".35f", {}, kConv, Record('f', 0, 0, 35), 4},
        {__LINE__, ".3lf", {}, kConv, Record('f', kSizeLong, 0, 3), 4},
        {__LINE__, ".3", {}, kErr, {}, 0},
        {__LINE__, ".3%", {}, kErr, {}, 0},
        {__LINE__, ".3n", {}, kErr, {}, 0},
        {__LINE__, ".f", {}, kConv, Record('f', 0, 0, 0), 2},
    });
}

TEST(FormatParser, SizeMarkers)
{
    // Different markers add up, while a doubled h or l is a marker of its own: "hhd" expects
    // kSizeChar without kSizeShort. In "jzZtwNd" six markers give five flags, since z and Z share
    // kSizeSize. "-5I6x" stops after three characters with its flag and width kept, which leaves
    // "6x" as text.
    CheckRows({
        {__LINE__, "hhd", {}, kConv, Record('d', kSizeChar), 3},
        {__LINE__, "hd", {}, kConv, Record('d', kSizeShort), 2},
        {__LINE__, "lld", {}, kConv, Record('d', kSizeLongLong), 3},
        {__LINE__, "ld", {}, kConv, Record('d', kSizeLong), 2},
        {__LINE__, "Lf", {}, kConv, Record('f', kSizeLongLong | kSizeLongDouble), 2},
        {__LINE__, "qd", {}, kConv, Record('d', kSizeLongLong | kSizeLongDouble), 2},
        {__LINE__, "jzZtwNd", {}, kConv, Record('d', kSizeIntmax | kSizeSize | kSizePtrdiff | kSizeWide | kSizeIgnored), 7},
        {__LINE__, "I64d", {}, kConv, Record('d', kSize64), 4},
        {__LINE__, "I32d", {}, kConv, Record('d', kSize32), 4},
        {__LINE__, "Ix", {}, kConv, Record('x', kSize64), 2},
        {__LINE__, "lI32d", {}, kConv, Record('d', kSizeLong | kSize32), 5},
        // A bare I that introduces nothing is text: only the I is used.
        {__LINE__, "Iq", {}, kLit, Record('I', kSize64), 1},
        {__LINE__, "-5I6x", {}, kLit, Record('I', kFlagLeft | kSize64, 5), 3},
        {__LINE__, "I", {}, kLit, Record('I', kSize64), 1},
    });
}

TEST(FormatParser, Errors)
{
    // The empty record and the 0 only fill the row, as neither is compared for an error. "-%"
    // fails although a lone "%" is a literal, and "I64" fails although a lone "I" is text. In
    // 2147483690 the value before the last digit is 214748369, already past 21474836. INT_MIN has
    // no positive counterpart in an int, so it cannot become a left-justified width.
    CheckRows({
        {__LINE__, "", {}, kErr, {}, 0},
        {__LINE__, "n", {}, kErr, {}, 0},
        {__LINE__, "a", {}, kErr, {}, 0},
        {__LINE__, "-%", {}, kErr, {}, 0},
        {__LINE__, "5-d", {}, kErr, {}, 0},
        {__LINE__, "5*d", {}, kErr, {}, 0},
        {__LINE__, ".5.3f", {}, kErr, {}, 0},
        {__LINE__, ".5*d", {}, kErr, {}, 0},
        {__LINE__, ".-5d", {}, kErr, {}, 0},
        {__LINE__, "l5d", {}, kErr, {}, 0},
        {__LINE__, "h.d", {}, kErr, {}, 0},
        {__LINE__, "5", {}, kErr, {}, 0},
        {__LINE__, "I64", {}, kErr, {}, 0},
        {__LINE__, "2147483690d", {}, kErr, {}, 0},
        {__LINE__, ".2147483690d", {}, kErr, {}, 0},
        {__LINE__, "*d", {SEC_MAX_WIDTH + 1}, kErr, {}, 0},
        {__LINE__, "*d", {INT_MIN}, kErr, {}, 0},
        {__LINE__, ".*d", {SEC_MAX_WIDTH + 1}, kErr, {}, 0},
    });
}

TEST(FormatParser, WideCharactersAboveAsciiAreNeverGrammar)
{
    // U+0164 and U+0130 end in the bytes of 'd' and '0'.
    for (const wchar_t *text : {L"\u0164", L"\u0130d", L"5\u0164"}) {
        // Left empty, so a parser that took an argument here would also fail the test.
        MockArgs args;
        FormatRecord record;
        const wchar_t *cursor = text;
        // Cut to their low bytes, the second and third texts would read as "0d" and "5d", both
        // valid conversions.
        EXPECT_EQ(ParseConversion(cursor, args, record), ParseOutcome::Error);
    }
}

// Flags, width, precision and '*' are carried over, and size markers are dropped. A long double
// gets a single L before the letter, whichever marker asked for it: "%qG" becomes "%LG". Digits
// after a '*' go too, so "%*12.*34E" becomes "%*.*E".
TEST(FormatFloatConversion, CopiesWhatThePlatformMustRead)
{
    struct CopyRow {
        int line;
        // Unlike the text in Row, this one includes the '%'.
        const char *text;
        // Passed in by the row; the test does not derive it from the markers in the text.
        bool longDouble;
        const char *expected;
    };
    const CopyRow rows[] = {
        {__LINE__, "%f", false, "%f"},
        {__LINE__, "%-+ #012.3e", false, "%-+ #012.3e"},
        {__LINE__, "%*.*g", false, "%*.*g"},
        {__LINE__, "%llf", false, "%f"},
        {__LINE__, "%lhhzf", false, "%f"},
        {__LINE__, "%I64f", false, "%f"},
        {__LINE__, "%5.2I32f", false, "%5.2f"},
        {__LINE__, "%Lf", true, "%Lf"},
        {__LINE__, "%qG", true, "%LG"},
        {__LINE__, "%lLf", true, "%Lf"},
        {__LINE__, "%*12.*34E", false, "%*.*E"},
        {__LINE__, "%*.5f", false, "%*.5f"},
    };
    for (const CopyRow &row : rows) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line);
        const std::string text = row.text;
        // No expected text is longer than its source, so one extra place holds the terminator. The
        // '#' filling would show up in the comparison if the copy did not write that terminator
        // itself.
        std::string out(text.size() + 1, '#');
        CopyFloatConversion(text.data(), text.data() + text.size(), row.longDouble, out.data());
        EXPECT_STREQ(out.c_str(), row.expected);
        const std::wstring wide(text.begin(), text.end());
        std::string wideOut(text.size() + 1, '#');
        // The output stays narrow for a wide source too, so both runs share one expected text.
        CopyFloatConversion(wide.data(), wide.data() + wide.size(), row.longDouble, wideOut.data());
        EXPECT_STREQ(wideOut.c_str(), row.expected);
    }
}

} // namespace
} // namespace quorvantis::bounded

#include "bounded/internal/format_sink.h"
#include "tests/support/guard_pages.h"

namespace quorvantis::bounded {
namespace {

// Every run length the short-copy ladder and the block copy serve, into a
// destination that ends at an inaccessible page, in both widths.
template <class Char>
void CheckWritesOfEveryLength()
{
    // Holds no terminator; the sink is told the length of each run.
    Char text[64];
    for (size_t i = 0; i < 64; ++i) {
        text[i] = static_cast<Char>('A' + i % 26);
    }
    for (size_t n = 0; n < 64; ++n) {
        SCOPED_TRACE(testing::Message() << "length " << n << ", char size " << sizeof(Char));
        // Room for exactly n characters and the terminator, so Finish must succeed with nothing to
        // spare.
        qvtest::GuardedBuffer fits((n + 1) * sizeof(Char));
        // The capacity counts characters, while the buffer above is sized in bytes.
        FormatSink<Char> sink(reinterpret_cast<Char *>(fits.data()), static_cast<int>(n + 1));
        ASSERT_TRUE(sink.Write(text, n));
        ASSERT_EQ(sink.Finish(), static_cast<int>(n));
        EXPECT_EQ(memcmp(fits.data(), text, n * sizeof(Char)), 0);

        // One character short: what fits is stored, then the terminator replaces the last.
        if (n > 0) {
            // Skipped for length 0, which would leave no place for a terminator.
            qvtest::GuardedBuffer tight(n * sizeof(Char));
            FormatSink<Char> cut(reinterpret_cast<Char *>(tight.data()), static_cast<int>(n));
            // Filling the last place is still a success; only the next character is refused. With
            // n = 3 the buffer holds "ABC", Put fails, and Truncate turns it into "AB" and a
            // terminator.
            EXPECT_TRUE(cut.Write(text, n));
            EXPECT_FALSE(cut.Put(Char('x')));
            EXPECT_EQ(cut.Truncate(), kFormatTruncated);
            EXPECT_EQ(memcmp(tight.data(), text, (n - 1) * sizeof(Char)), 0);
            EXPECT_EQ(reinterpret_cast<Char *>(tight.data())[n - 1], Char(0));
        }
    }
}

TEST(FormatSink, WritesEveryLengthWithinBounds)
{
    CheckWritesOfEveryLength<char>();
    // The same lengths in wide characters make other byte counts, so the copying is tried at other
    // sizes.
    CheckWritesOfEveryLength<wchar_t>();
}

TEST(FormatSink, PaddingStopsAtCapacity)
{
    qvtest::GuardedBuffer buf(10);
    FormatSink<char> sink(buf.chars(), 10);
    EXPECT_TRUE(sink.Pad(' ', 4));
    // Six places are left after the four spaces, so six zeros are stored before the call reports
    // failure.
    EXPECT_FALSE(sink.Pad('0', 1000));
    EXPECT_EQ(sink.Written(), 10);
    // Neither Finish nor Truncate has run, so there is no terminator and the length must be given.
    EXPECT_EQ(std::string(buf.chars(), 10), "    000000");
}

} // namespace
} // namespace quorvantis::bounded
