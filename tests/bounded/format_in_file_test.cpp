// fscanf_s, scanf_s and their wide twins: where the stream is left after a scan.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bounded/bounded.h"
#include "tests/support/temp_dir.h"

namespace {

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
        long position; // ftell after the scan
        int next;      // fgetc after the scan
    };
    const Case cases[] = {
        {__LINE__, "12 34", 2, ' '},
        {__LINE__, "\xEF\xBB\xBF" "7 8", 4, ' '}, // the mark counts as used
        {__LINE__, "  5", 3, EOF},                  // read to the end
        {__LINE__, "5x", 1, 'x'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        ScanFile file(c.bytes);
        int value = 0;
        EXPECT_EQ(fscanf_s(file.get(), "%d", &value), 1);
        EXPECT_EQ(ftell(file.get()), c.position);
        EXPECT_EQ(fgetc(file.get()), c.next);
    }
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
    EXPECT_EQ(fscanf_s(file.get(), "%d", &value), -1);
}

TEST(FscanfS, OneScanAcrossABlockBoundary)
{
    std::string word(1500, 'w');
    ScanFile file(word + " 42 rest");
    std::vector<char> buffer(2000);
    int value = 0;
    EXPECT_EQ(fscanf_s(file.get(), "%s%d", buffer.data(), 2000u, &value), 2);
    EXPECT_EQ(std::string(buffer.data()), word);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ftell(file.get()), 1503);
}

TEST(FscanfS, PipeLeavesTheUnusedCharacterForTheNextRead)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "12 34", 5), 5);
    close(fds[1]);
    FILE *file = fdopen(fds[0], "r");
    int value = 0;
    EXPECT_EQ(fscanf_s(file, "%d", &value), 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(fgetc(file), ' ');
    EXPECT_EQ(fscanf_s(file, "%d", &value), 1);
    EXPECT_EQ(value, 34);
    fclose(file);
}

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
    ScanFile file(std::string(reinterpret_cast<const char *>(text), 6 * sizeof(wchar_t)));
    int value = 0;
    EXPECT_EQ(fwscanf_s(file.get(), L"%d", &value), 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(ftell(file.get()), static_cast<long>(2 * sizeof(wchar_t)));
    wchar_t word[4];
    EXPECT_EQ(fwscanf_s(file.get(), L"%ls", word, 4u), 1);
    EXPECT_EQ(std::wstring(word), L"abc");
}

// Standard input reads `input` for the life of the object, in this process
// (forking is not available under every emulator the tests run on). The
// stream is reopened on a pipe, which also resets its orientation, and on the
// original descriptor afterwards.
class ScopedStdin {
public:
    explicit ScopedStdin(const std::string &input)
    {
        int fds[2];
        if (pipe(fds) != 0 || write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
            ADD_FAILURE() << "pipe";
            return;
        }
        close(fds[1]);
        saved_ = dup(STDIN_FILENO);
        ok_ = freopen(("/proc/self/fd/" + std::to_string(fds[0])).c_str(), "r", stdin) != nullptr;
        close(fds[0]);
    }
    ~ScopedStdin()
    {
        if (saved_ >= 0) {
            freopen(("/proc/self/fd/" + std::to_string(saved_)).c_str(), "r", stdin);
            close(saved_);
        }
    }
    ScopedStdin(const ScopedStdin &) = delete;
    ScopedStdin &operator=(const ScopedStdin &) = delete;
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
    EXPECT_EQ(fgetc(stdin), ' ');
}

TEST(ScanfS, FscanfSOnStandardInputIsScanfS)
{
    ScopedStdin in("7 8");
    ASSERT_TRUE(in.ok());
    int a = 0;
    int b = 0;
    EXPECT_EQ(fscanf_s(stdin, "%d", &a), 1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(scanf_s("%d", &b), 1);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(fscanf_s(stdin, "%d", &a), -1); // input has ended
}

TEST(WscanfS, ReadsStandardInput)
{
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

int VW(int (*scan)(const wchar_t *, const wchar_t *, va_list), const wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = scan(buffer, format, args);
    va_end(args);
    return result;
}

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
    EXPECT_EQ(VF(file.get(), "%d%s", &value, word, 4u), 1); // "rest" does not fit
    EXPECT_EQ(value, 7);
    EXPECT_EQ(word[0], '\0');
    EXPECT_EQ(VF(nullptr, "%d", &value), -1);

    const wchar_t text[] = L"6 ef";
    ScanFile wideFile(std::string(reinterpret_cast<const char *>(text), 4 * sizeof(wchar_t)));
    EXPECT_EQ(VFW(wideFile.get(), L"%d%ls", &value, wide, 4u), 2);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(std::wstring(wide), L"ef");
    EXPECT_EQ(VFW(nullptr, L"%d", &value), -1);
}

TEST(VscanfFamily, StandardInputEntries)
{
    {
        ScopedStdin in("5 gh");
        ASSERT_TRUE(in.ok());
        int value = 0;
        char word[4];
        EXPECT_EQ(VStdin("%d%s", &value, word, 4u), 2);
        EXPECT_EQ(value, 5);
        EXPECT_STREQ(word, "gh");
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
