// fscanf_s, scanf_s and their wide twins: where the stream is left after a scan.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bounded/bounded.h"
#include "tests/support/temp_dir.h"

namespace {

// Owns a temporary directory and a stream open on one file in it. The destructor body closes the
// stream before the directory member is destroyed.
class ScanFile {
public:
    explicit ScanFile(const std::string &bytes)
    {
        std::string path = dir_.WriteFile("numbers", bytes);
        file_ = fopen(path.c_str(), "rb");
    }
    ~ScanFile() { fclose(file_); }
    FILE *get() const { return file_; }

private:
    qvtest::TempDir dir_;
    FILE *file_ = nullptr;
};

TEST(FscanfS, LeavesTheFileAtTheFirstUnusedByte)
{
    struct Case {
        int line;
        std::string bytes;
        int result;
        long position; // ftell after the scan
        int next;      // fgetc after the scan
    };
    // Each position is the count of bytes used: the three-byte mark plus "7" gives 4. An
    // incomplete mark is handed back in full when %d cannot use it, so the position returns to 0.
    // The literals are split after an escape because a following hex digit such as 7 would
    // otherwise be taken into it.
    const Case cases[] = {
        {__LINE__, "12 34", 1, 2, ' '},
        {__LINE__, "\xEF\xBB\xBF" "7 8", 1, 4, ' '}, // the mark counts as used
        {__LINE__, "\xEF\xBB\xBF", -1, 3, EOF},
        {__LINE__, "  5", 1, 3, EOF},                  // read to the end
        {__LINE__, "5x", 1, 1, 'x'},
        // Not a whole mark: the bytes are input, and what the scan did not use is left.
        {__LINE__, "\xEF\xBB" "7", 0, 0, 0xEF},
        {__LINE__, "\xEF\xBB\xBE", 0, 0, 0xEF},
        {__LINE__, "\xEF" "7", 0, 0, 0xEF},
        {__LINE__, "\xEF", 0, 0, 0xEF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        ScanFile file(c.bytes);
        int value = 0;
        EXPECT_EQ(fscanf_s(file.get(), "%d", &value), c.result);
        // Must come before the fgetc below, which moves the position on by one.
        EXPECT_EQ(ftell(file.get()), c.position);
        EXPECT_EQ(fgetc(file.get()), c.next);
    }
}

TEST(FscanfS, HeldBytesThatAreNotAMarkAreReadAsInput)
{
    // The first two bytes match the mark and the third does not, so %s has to receive all three as
    // one word.
    ScanFile file("\xEF\xBBz 5");
    char word[8];
    int value = 0;
    EXPECT_EQ(fscanf_s(file.get(), "%s%d", word, 8u, &value), 2);
    EXPECT_STREQ(word, "\xEF\xBBz");
    EXPECT_EQ(value, 5);

    // Only one of the bytes examined for a mark is used here; the stream must continue right
    // behind it, not behind everything examined.
    ScanFile partly("\xEF" "ab");
    char one[2];
    EXPECT_EQ(fscanf_s(partly.get(), "%c", one, 1u), 1); // the 0xEF alone
    EXPECT_EQ(one[0], '\xEF');
    EXPECT_EQ(ftell(partly.get()), 1);
    EXPECT_EQ(fgetc(partly.get()), 'a');
}

// Every call leaves the file where glibc's fscanf leaves it, with the same
// results and values, over numbers, signs, prefixes and words across blocks.
TEST(FscanfS, ValuesAndPositionsAfterEveryCallMatchThePlatform)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        const char *separators[] = {" ", "\n", "  \t", ",", " x", ""};
        // The product stays below 24 million, so it fits an int.
        bytes += (i % 7 == 3 ? "-" : i % 11 == 5 ? "+" : "") + std::to_string(i * 7919 % 100003);
        // The empty separator joins two numbers. Entries 5 and 6 give "+39595" and "47514", read
        // as 3959547514, which is beyond an int, so the stored value after the cut is compared as
        // well.
        bytes += separators[i % 6];
    }
    qvtest::TempDir dir;
    std::string path = dir.WriteFile("numbers", bytes);
    // Two streams on the same file keep separate positions, so neither scan can disturb the other.
    FILE *ours = fopen(path.c_str(), "rb");
    FILE *theirs = fopen(path.c_str(), "rb");
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    for (int call = 0;; ++call) {
        SCOPED_TRACE(call);
        // Equal start values let a call that stores nothing compare equal, while a store by only
        // one side shows.
        int a = -7;
        int b = -7;
        int expected;
        int got;
        if (call % 5 == 4) {
            // A literal that may not match: both stop at the same byte.
            expected = fscanf(theirs, "%d,", &b);
            got = fscanf_s(ours, "%d,", &a);
        } else {
            expected = fscanf(theirs, "%d", &b);
            got = fscanf_s(ours, "%d", &a);
        }
        ASSERT_EQ(got, expected);
        ASSERT_EQ(a, b);
        ASSERT_EQ(ftell(ours), ftell(theirs));
        // The platform's result ends the loop; ours was already found equal, so both have reached
        // the end.
        if (expected == EOF) {
            break;
        }
        // A result of 0 means that %d is stuck on a byte it cannot use, an x or a comma. Without
        // stepping over it every later call would fail at the same place and the loop would not
        // end.
        if (expected == 0) {
            ASSERT_EQ(fgetc(ours), fgetc(theirs)); // past the x
        }
    }
    fclose(ours);
    fclose(theirs);
}

TEST(FscanfS, ConsecutiveScansOverManyBlocks)
{
    std::string bytes;
    for (int i = 0; i < 2000; ++i) {
        bytes += std::to_string(i * 7) + (i % 10 == 9 ? "\n" : " ");
    }
    ScanFile file(bytes);
    for (int i = 0; i < 2000; ++i) {
        int value = -1;
        ASSERT_EQ(fscanf_s(file.get(), "%d", &value), 1) << i;
        ASSERT_EQ(value, i * 7);
    }
    int value = 0;
    // Only the final newline is left, so the scan skips it and reports the end of input.
    EXPECT_EQ(fscanf_s(file.get(), "%d", &value), -1);
}

// A stream over memory that counts the calls the C library makes on it.
struct CountedBytes {
    std::string bytes;
    // Index of the next byte to hand out, moved by both reads and seeks.
    size_t at = 0;
    int reads = 0;
    int seeks = 0;
};

// The stream keeps the pointer as its cookie, so the counted object must outlive it. The callbacks
// capture nothing, which lets them convert to plain function pointers; their state arrives through
// the cookie.
FILE *OpenCounted(CountedBytes *counted)
{
    cookie_io_functions_t io{};
    io.read = [](void *cookie, char *out, size_t size) -> ssize_t {
        auto *c = static_cast<CountedBytes *>(cookie);
        ++c->reads;
        // Once all bytes are handed out this is 0, which the C library takes as the end of the
        // file.
        size_t n = std::min(size, c->bytes.size() - c->at);
        memcpy(out, c->bytes.data() + c->at, n);
        c->at += n;
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void *cookie, off64_t *offset, int whence) -> int {
        auto *c = static_cast<CountedBytes *>(cookie);
        ++c->seeks;
        // The base follows whence: the start, the current index or the size. The new position goes
        // back through offset, as the cookie interface requires.
        off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(c->at) : static_cast<off64_t>(c->bytes.size());
        c->at = static_cast<size_t>(base + *offset);
        *offset = static_cast<off64_t>(c->at);
        return 0;
    };
    return fopencookie(counted, "r", io);
}

// The scans read through the stream's buffer: no seek, and one read of the
// underlying file per buffer the C library fills, as its own fscanf does.
TEST(FscanfS, ReadsThroughTheStreamBufferWithoutSeeking)
{
    CountedBytes counted;
    for (int i = 0; i < 5000; ++i) {
        counted.bytes += std::to_string(i) + (i % 16 == 15 ? "\n" : " ");
    }
    FILE *file = OpenCounted(&counted);
    ASSERT_NE(file, nullptr);
    int value = -1;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(fscanf_s(file, "%d", &value), 1);
        ASSERT_EQ(value, i);
    }
    EXPECT_EQ(fscanf_s(file, "%d", &value), -1);
    EXPECT_EQ(counted.seeks, 0);
    // The input is 23890 bytes: 18890 digits and 5000 separators. Division gives 23, so at most 25
    // reads are allowed, which leaves room for a partial last block and the read that finds the
    // end.
    EXPECT_LE(counted.reads, static_cast<int>(counted.bytes.size() / 1024 + 2));
    fclose(file);
}

TEST(FscanfS, OneScanAcrossABlockBoundary)
{
    // The word alone is 1500 bytes, so one %s has to carry on when the buffered data runs out.
    std::string word(1500, 'w');
    ScanFile file(word + " 42 rest");
    std::vector<char> buffer(2000);
    int value = 0;
    EXPECT_EQ(fscanf_s(file.get(), "%s%d", buffer.data(), 2000u, &value), 2);
    EXPECT_EQ(std::string(buffer.data()), word);
    EXPECT_EQ(value, 42);
    // 1500 letters, one space and two digits are used.
    EXPECT_EQ(ftell(file.get()), 1503);
}

// A pipe cannot seek, so the space after 12 has to stay in the stream itself for fgetc to find it.
TEST(FscanfS, PipeLeavesTheUnusedCharacterForTheNextRead)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "12 34", 5), 5);
    // With the write end closed the second scan sees the end of input after 34; left open, it
    // would wait for more digits.
    close(fds[1]);
    FILE *file = fdopen(fds[0], "r");
    int value = 0;
    EXPECT_EQ(fscanf_s(file, "%d", &value), 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(fgetc(file), ' ');
    EXPECT_EQ(fscanf_s(file, "%d", &value), 1);
    EXPECT_EQ(value, 34);
    // The stream took over the read descriptor in fdopen, so this closes it too.
    fclose(file);
}

// A null stream and a null format each give -1, in the narrow and the wide entry.
TEST(FscanfS, RefusesNullArguments)
{
    int value = 0;
    EXPECT_EQ(fscanf_s(nullptr, "%d", &value), -1);
    ScanFile file("1");
    EXPECT_EQ(fscanf_s(file.get(), nullptr), -1);
    EXPECT_EQ(fwscanf_s(nullptr, L"%d", &value), -1);
    EXPECT_EQ(fwscanf_s(file.get(), nullptr), -1);
}

TEST(FwscanfS, ReadsUnitsAndRepositions)
{
    const wchar_t text[] = L"12 abc";
    // The file holds six raw wchar_t units without the terminator, not multibyte text.
    ScanFile file(std::string(reinterpret_cast<const char *>(text), 6 * sizeof(wchar_t)));
    int value = 0;
    EXPECT_EQ(fwscanf_s(file.get(), L"%d", &value), 1);
    EXPECT_EQ(value, 12);
    // ftell counts bytes, so two used characters put it at 8 where wchar_t has four bytes.
    EXPECT_EQ(ftell(file.get()), static_cast<long>(2 * sizeof(wchar_t)));
    wchar_t word[4];
    // "abc" and its terminator fill the capacity of 4 exactly; the capacity counts wide
    // characters, not bytes.
    EXPECT_EQ(fwscanf_s(file.get(), L"%ls", word, 4u), 1);
    EXPECT_EQ(std::wstring(word), L"abc");
}

// Standard input reads `input` for the life of the object, in this process
// (forking is not available under every emulator the tests run on). The
// stream is reopened on a pipe, which also resets its orientation, and on the
// original descriptor afterwards.
class ScopedStdin {
public:
    // The whole input is written before anything reads it, so it must fit into the pipe's buffer.
    explicit ScopedStdin(const std::string &input)
    {
        int fds[2];
        if (pipe(fds) != 0 || write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
            ADD_FAILURE() << "pipe";
            return;
        }
        // Leaves no writer, so a scan past the input sees its end instead of waiting.
        close(fds[1]);
        // Has to precede freopen, which closes the original descriptor.
        saved_ = dup(STDIN_FILENO);
        // Opening the /proc path gives stdin a descriptor of its own on the pipe, so the first one
        // can be closed right after.
        ok_ = freopen(("/proc/self/fd/" + std::to_string(fds[0])).c_str(), "r", stdin) != nullptr;
        close(fds[0]);
    }
    ~ScopedStdin()
    {
        // Still -1 when the pipe could not be set up; stdin was not touched then and needs no
        // restoring.
        if (saved_ >= 0) {
            freopen(("/proc/self/fd/" + std::to_string(saved_)).c_str(), "r", stdin);
            close(saved_);
        }
    }
    // A copy would restore stdin and close the saved descriptor a second time.
    ScopedStdin(const ScopedStdin &) = delete;
    ScopedStdin &operator=(const ScopedStdin &) = delete;
    // False when setup failed; each test asserts it before scanning, since stdin would otherwise
    // not hold the expected input.
    bool ok() const { return ok_; }

private:
    int saved_ = -1;
    bool ok_ = false;
};

TEST(ScanfS, ReadsStandardInputAndPushesBackTheRest)
{
    ScopedStdin in("  41 word tail");
    ASSERT_TRUE(in.ok());
    int value = 0;
    char word[8];
    EXPECT_EQ(scanf_s("%d%s", &value, word, 8u), 2);
    EXPECT_EQ(value, 41);
    EXPECT_STREQ(word, "word");
    // The scan had to look at the space to end the word, yet must leave it for the next reader.
    EXPECT_EQ(fgetc(stdin), ' ');
}

TEST(ScanfS, FscanfSOnStandardInputIsScanfS)
{
    ScopedStdin in("7 8");
    ASSERT_TRUE(in.ok());
    int a = 0;
    int b = 0;
    // Uses the 7 only; the scanf_s call below carries on at the space, so both entries share one
    // position.
    EXPECT_EQ(fscanf_s(stdin, "%d", &a), 1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(scanf_s("%d", &b), 1);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(fscanf_s(stdin, "%d", &a), -1); // input has ended
}

TEST(WscanfS, ReadsStandardInput)
{
    // Unlike the wide file test, the pipe carries plain bytes: these four have to arrive as four
    // wide characters, not as one raw unit.
    ScopedStdin in("5 xy");
    ASSERT_TRUE(in.ok());
    int value = 0;
    wchar_t word[4];
    EXPECT_EQ(wscanf_s(L"%d%ls", &value, word, 4u), 2);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(std::wstring(word), L"xy");
    EXPECT_EQ(fwscanf_s(stdin, L"%d", &value), -1);
}

// The va_list entries, called the way an outside caller's own variadic
// wrapper would call them.
int V(int (*scan)(const char *, const char *, va_list), const char *buffer, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = scan(buffer, format, args);
    va_end(args);
    return result;
}

// Capacities passed through the ellipsis must be unsigned, as in 4u, since no prototype converts
// them. The list is handed on once and not read again after the scan.
int VW(int (*scan)(const wchar_t *, const wchar_t *, va_list), const wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = scan(buffer, format, args);
    va_end(args);
    return result;
}

// Takes only the stream and the format by name, so destinations and capacities reach vfscanf_s in
// the order they were passed.
int VF(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vfscanf_s(stream, format, args);
    va_end(args);
    return result;
}

int VFW(FILE *stream, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vfwscanf_s(stream, format, args);
    va_end(args);
    return result;
}

int VStdin(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vscanf_s(format, args);
    va_end(args);
    return result;
}

int VWStdin(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vwscanf_s(format, args);
    va_end(args);
    return result;
}

TEST(VscanfFamily, EveryEntryScansFromItsVaList)
{
    int value = 0;
    // The preset text makes it visible when a refused or failed scan empties the destination.
    char word[4] = "xyz";
    EXPECT_EQ(V(vsscanf_s, "9 ab", "%d%s", &value, word, 4u), 2);
    EXPECT_EQ(value, 9);
    EXPECT_STREQ(word, "ab");
    EXPECT_EQ(V(vsscanf_s, "", "%s", word, 4u), -1); // refused, and the destination cleared
    EXPECT_EQ(word[0], '\0');
    EXPECT_EQ(V(vsscanf_s, nullptr, "%d", &value), -1);

    wchar_t wide[4] = L"xyz";
    EXPECT_EQ(VW(vswscanf_s, L"8 cd", L"%d%ls", &value, wide, 4u), 2);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(std::wstring(wide), L"cd");
    EXPECT_EQ(VW(vswscanf_s, L"", L"%ls", wide, 4u), -1);
    EXPECT_EQ(wide[0], L'\0');
    EXPECT_EQ(VW(vswscanf_s, L"1", nullptr), -1);

    ScanFile file("7 rest");
    // The word needs five bytes with its terminator but has four, so only the number counts and
    // the word is emptied.
    EXPECT_EQ(VF(file.get(), "%d%s", &value, word, 4u), 1); // "rest" does not fit
    EXPECT_EQ(value, 7);
    EXPECT_EQ(word[0], '\0');
    EXPECT_EQ(VF(nullptr, "%d", &value), -1);

    const wchar_t text[] = L"6 ef";
    // Four units: the digit, the space and two letters, again without the terminator.
    ScanFile wideFile(std::string(reinterpret_cast<const char *>(text), 4 * sizeof(wchar_t)));
    EXPECT_EQ(VFW(wideFile.get(), L"%d%ls", &value, wide, 4u), 2);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(std::wstring(wide), L"ef");
    EXPECT_EQ(VFW(nullptr, L"%d", &value), -1);
}

TEST(VscanfFamily, StandardInputEntries)
{
    {
        // Each half has its own block, so the stream is reopened between them; the narrow scans
        // would otherwise leave stdin with an orientation that the wide ones cannot use.
        ScopedStdin in("5 gh");
        ASSERT_TRUE(in.ok());
        int value = 0;
        char word[4];
        EXPECT_EQ(VStdin("%d%s", &value, word, 4u), 2);
        EXPECT_EQ(value, 5);
        EXPECT_STREQ(word, "gh");
        // The null format is refused on a stream that is open, so the -1 cannot come from a
        // missing stream.
        EXPECT_EQ(VStdin(nullptr), -1);
    }
    {
        ScopedStdin in("4 ij");
        ASSERT_TRUE(in.ok());
        int value = 0;
        wchar_t word[4];
        EXPECT_EQ(VWStdin(L"%d%ls", &value, word, 4u), 2);
        EXPECT_EQ(value, 4);
        EXPECT_EQ(std::wstring(word), L"ij");
        EXPECT_EQ(VWStdin(nullptr), -1);
    }
}

} // namespace
