// Input sources: read / push back / release on string, file and stream sources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bounded/internal/scan_input.h"
#include "bounded/internal/scan_source.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace quorvantis::bounded;

// An open file holding bytes, removed with the fixture.
class FileFixture {
public:
    // The file is reopened in binary mode at position 0, so a source made from it starts where a
    // byte order mark would be recognised and ftell counts plain bytes.
    explicit FileFixture(const std::string &bytes)
    {
        std::string path = dir_.WriteFile("input", bytes);
        file_ = fopen(path.c_str(), "rb");
    }
    ~FileFixture() { fclose(file_); }
    FILE *file() const { return file_; }

private:
    // Members are destroyed after the destructor body has run, so the file is closed before the
    // directory that holds it goes away.
    qvtest::TempDir dir_;
    FILE *file_ = nullptr;
};

// Each unit becomes four bytes in the host's own order. On a little-endian machine {'A'} gives 41
// 00 00 00.
std::string WideBytes(const std::vector<uint32_t> &units)
{
    std::string bytes(units.size() * 4, '\0');
    memcpy(&bytes[0], units.data(), bytes.size());
    return bytes;
}

// Reads everything, pushing back and re-reading every character once.
std::vector<int> ReadAndReverse(ScanSource *source, bool wide, int *counter)
{
    // One round is read, push back, read again, so the counter must end one higher per delivered
    // character. Four characters leave it at 4, which also checks that a push back takes its count
    // back.
    std::vector<int> out;
    for (;;) {
        int ch = wide ? SecGetCharW(source, counter) : SecGetChar(source, counter);
        if (ch == -1) {
            return out;
        }
        // The value here is never -1, because the loop has already returned at the end of the
        // input, so the end marker is not pushed back.
        wide ? SecUnGetCharW(ch, source, counter) : SecUnGetChar(ch, source, counter);
        int again = wide ? SecGetCharW(source, counter) : SecGetChar(source, counter);
        EXPECT_EQ(again, ch);
        out.push_back(ch);
    }
}

TEST(ScanSource, StringDeliversEveryByteAndPushBackRereads)
{
    // The byte 0xFF must arrive as 255. If it were sign-extended from char it would be -1 and look
    // like the end of the input.
    const char text[] = "a\xff\x01z";
    ScanSource source = SecMakeStringSource(text, 4);
    int counter = 0;
    EXPECT_EQ(ReadAndReverse(&source, false, &counter), (std::vector<int>{'a', 0xFF, 1, 'z'}));
    EXPECT_EQ(counter, 4); // end-of-input reads are not counted
    EXPECT_EQ(SecGetChar(&source, &counter), -1);
    EXPECT_EQ(counter, 4);
}

TEST(ScanSource, WideStringOfThreeCharactersNeverReadsItsTerminator)
{
    const wchar_t text[] = L"x\x1F600y";
    // The size is given in bytes, not characters, and leaves out the terminating zero. A read past
    // the third character would deliver 0 instead of -1.
    ScanSource source = SecMakeStringSource(text, 3 * sizeof(wchar_t));
    int counter = 0;
    EXPECT_EQ(ReadAndReverse(&source, true, &counter), (std::vector<int>{'x', 0x1F600, 'y'}));
    EXPECT_EQ(SecGetCharW(&source, &counter), -1);
    EXPECT_EQ(counter, 3);

    // An all-ones unit is the end of input in a string as in a file: not counted.
    const uint32_t units[] = {'1', 0xFFFFFFFFU};
    // As an int the second unit equals -1, so a reader cannot tell it from the end of the input.
    // The counter therefore stays at 1 after the '1'.
    ScanSource ended = SecMakeStringSource(units, sizeof(units));
    counter = 0;
    EXPECT_EQ(SecGetCharW(&ended, &counter), '1');
    EXPECT_EQ(SecGetCharW(&ended, &counter), -1);
    EXPECT_EQ(counter, 1);
}

TEST(ScanSource, FileLongerThanOneBlockReadsThroughAndReleasesAtTheNextUnusedByte)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    // The stops lie on and around multiples of 1024, plus one at the last byte. All are below
    // 3000, so there is still a byte at the stop position to compare.
    for (size_t stop : {size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(1027), size_t(1028), size_t(2048), size_t(2999)}) {
        SCOPED_TRACE(stop);
        FileFixture fixture(bytes);
        ScanSource source = SecMakeFileSource(fixture.file());
        int counter = 0;
        for (size_t i = 0; i < stop; ++i) {
            ASSERT_EQ(SecGetChar(&source, &counter), static_cast<unsigned char>(bytes[i]));
        }
        // One character beyond the stop is read and pushed back, as a scanner does after a number.
        // With stop 1024 this is the byte at offset 1024, a 'k', and after the release both ftell
        // and fgetc must see it as unread.
        int last = SecGetChar(&source, &counter);
        SecUnGetChar(last, &source, &counter);
        SecReleaseSource(&source);
        EXPECT_EQ(ftell(fixture.file()), static_cast<long>(stop));
        EXPECT_EQ(fgetc(fixture.file()), static_cast<unsigned char>(bytes[stop]));
    }
}

TEST(ScanSource, FileReadToItsEndStaysAtEndOfFile)
{
    FileFixture fixture("12");
    ScanSource source = SecMakeFileSource(fixture.file());
    int counter = 0;
    EXPECT_EQ(SecGetChar(&source, &counter), '1');
    EXPECT_EQ(SecGetChar(&source, &counter), '2');
    EXPECT_EQ(SecGetChar(&source, &counter), -1);
    SecReleaseSource(&source);
    EXPECT_EQ(ftell(fixture.file()), 2);
    EXPECT_EQ(fgetc(fixture.file()), EOF);
}

TEST(ScanSource, ByteOrderMarkIsDroppedOnlyAtPositionZero)
{
    {
        // The literal is split in two because a hex escape takes as many hex digits as follow, so
        // "\xBF7" would be read as a single escape. The offset expected below is the 3 mark bytes
        // plus the '7'.
        FileFixture fixture("\xEF\xBB\xBF" "7 8");
        ScanSource source = SecMakeFileSource(fixture.file());
        int counter = 0;
        EXPECT_EQ(SecGetChar(&source, &counter), '7');
        int space = SecGetChar(&source, &counter);
        SecUnGetChar(space, &source, &counter);
        SecReleaseSource(&source);
        EXPECT_EQ(ftell(fixture.file()), 4); // the mark counts as used
        EXPECT_EQ(fgetc(fixture.file()), ' ');
    }
    {
        FileFixture fixture("x\xEF\xBB\xBF");
        // Taking the 'x' first puts the file at position 1, where the same three bytes are
        // ordinary data and 0xEF must be delivered.
        fgetc(fixture.file());
        ScanSource source = SecMakeFileSource(fixture.file());
        int counter = 0;
        EXPECT_EQ(SecGetChar(&source, &counter), 0xEF);
        SecReleaseSource(&source);
    }
    // These are a mark cut short, a mark with a wrong third byte and no mark at all. Bytes looked
    // at while testing for the mark must still be delivered, so the count equals the whole length.
    for (const char *shortOrOther : {"\xEF\xBB", "\xEF\xBBx", "ab"}) {
        FileFixture fixture(shortOrOther);
        ScanSource source = SecMakeFileSource(fixture.file());
        int counter = 0;
        EXPECT_EQ(ReadAndReverse(&source, false, &counter).size(), strlen(shortOrOther));
        SecReleaseSource(&source);
    }
}

TEST(ScanSource, PipeIsReadCharacterByCharacter)
{
    // A pipe cannot seek, so the release cannot reposition it. The pushed back space must still be
    // there for the fgetc that follows, which fails if the source has read ahead and kept the
    // bytes.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "12 34", 5), 5);
    // With the write end closed, a reader that runs past the five bytes meets end of file instead
    // of blocking.
    close(fds[1]);
    FILE *file = fdopen(fds[0], "r");
    ScanSource source = SecMakeFileSource(file);
    int counter = 0;
    EXPECT_EQ(SecGetChar(&source, &counter), '1');
    EXPECT_EQ(SecGetChar(&source, &counter), '2');
    int space = SecGetChar(&source, &counter);
    SecUnGetChar(space, &source, &counter);
    SecReleaseSource(&source);
    EXPECT_EQ(fgetc(file), ' ');
    fclose(file);
}

TEST(ScanSource, WideFileAcrossBlocksWithLeftoverBytes)
{
    // 2 bytes kept from the mark test + 1024 leave half a unit for the next block.
    std::vector<uint32_t> units;
    // The 700 units make 2800 bytes, more than two blocks of 1024. Each value differs from its
    // neighbours, so a unit joined wrongly at a block border or delivered twice shows up in the
    // comparison.
    for (uint32_t i = 0; i < 700; ++i) {
        units.push_back(0x100 + i);
    }
    std::string bytes = WideBytes(units);
    FileFixture fixture(bytes);
    ScanSource source = SecMakeFileSource(fixture.file());
    int counter = 0;
    std::vector<int> got = ReadAndReverse(&source, true, &counter);
    ASSERT_EQ(got.size(), units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        ASSERT_EQ(static_cast<uint32_t>(got[i]), units[i]) << i;
    }
    SecReleaseSourceW(&source);
    EXPECT_EQ(ftell(fixture.file()), static_cast<long>(bytes.size()));
}

TEST(ScanSource, WideFileMarkAndAllOnesUnit)
{
    FileFixture fixture("\xFF\xFE" + WideBytes({'A', 0xFFFFFFFFU, 'B'}));
    ScanSource source = SecMakeFileSource(fixture.file());
    int counter = 0;
    EXPECT_EQ(SecGetCharW(&source, &counter), 'A');
    EXPECT_EQ(SecGetCharW(&source, &counter), -1); // an all-ones unit ends the input
    SecReleaseSourceW(&source);
    // The offset is the 2 mark bytes plus the 4 bytes of 'A'. The unit that ended the input is not
    // consumed, and the 'B' behind it is not reached.
    EXPECT_EQ(ftell(fixture.file()), 6); // at the all-ones unit
}

TEST(ScanSource, WideByteOrderMarksAtPositionZeroOnly)
{
    struct Case {
        int line;
        std::string bytes;
        long skip;      // bytes read before the scan starts
        uint32_t first; // the first unit delivered
    };
    // Both byte orders of the mark are dropped, yet the unit after it is in host order in both
    // rows and must come out as 'A', so the mark does not switch byte swapping on. The last row
    // skips 4 bytes, and its FF FE 00 00 is then a normal little-endian unit.
    const Case cases[] = {
        {__LINE__, "\xFE\xFF" + WideBytes({'A'}), 0, 'A'},
        {__LINE__, "\xFF\xFE" + WideBytes({'A'}), 0, 'A'},
        {__LINE__, WideBytes({'x'}) + "\xFF\xFE" + std::string(2, '\0'), 4, 0xFEFF}, // not at 0: kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        FileFixture fixture(c.bytes);
        fseek(fixture.file(), c.skip, SEEK_SET);
        ScanSource source = SecMakeFileSource(fixture.file());
        int counter = 0;
        int first = SecGetCharW(&source, &counter);
        SecReleaseSourceW(&source);
        EXPECT_EQ(static_cast<uint32_t>(first), c.first);
    }
}

TEST(ScanSource, WideFileWithPositionLeftAfterPushBack)
{
    FileFixture fixture(WideBytes({'1', '2', ' ', '3'}));
    ScanSource source = SecMakeFileSource(fixture.file());
    int counter = 0;
    EXPECT_EQ(SecGetCharW(&source, &counter), '1');
    EXPECT_EQ(SecGetCharW(&source, &counter), '2');
    int space = SecGetCharW(&source, &counter);
    SecUnGetCharW(space, &source, &counter);
    SecReleaseSourceW(&source);
    // Two units of 4 bytes were used, and the space that was pushed back is not among them.
    EXPECT_EQ(ftell(fixture.file()), 8);
}

// Turns a variable argument call into the va_list that the engines take. The branch must be
// resolved at compile time, since each engine accepts just one format type and the other call
// would not compile.
template <class Char>
int Engine(ScanSource *source, const Char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result;
    if constexpr (sizeof(Char) == 1) {
        result = SecInputS(source, format, args);
    } else {
        result = SecInputSW(source, format, args);
    }
    va_end(args);
    return result;
}

TEST(SecInputS, ReleasesTheFileSourceAndRefusesNullArguments)
{
    FileFixture fixture("41 rest");
    ScanSource source = SecMakeFileSource(fixture.file());
    int value = 0;
    // The conversion stops at the space, which has to be handed back to the file for the fgetc
    // below.
    EXPECT_EQ(Engine(&source, "%d", &value), 1);
    EXPECT_EQ(value, 41);
    EXPECT_EQ(source.base, nullptr); // the buffer went back with the release
    EXPECT_EQ(fgetc(fixture.file()), ' ');

    ScanSource text = SecMakeStringSource("5", 1);
    EXPECT_EQ(Engine<char>(nullptr, "%d", &value), -1);
    // A null format gives nothing to deduce Char from, so the engine is chosen explicitly.
    EXPECT_EQ(Engine<char>(&text, nullptr, &value), -1);
    EXPECT_EQ(Engine<wchar_t>(nullptr, L"%d", &value), -1);
    EXPECT_EQ(Engine<wchar_t>(&text, nullptr, &value), -1);
    // The refused calls must leave the source as it was, with its single byte still unread.
    EXPECT_EQ(text.remaining, 1u);
}

} // namespace
