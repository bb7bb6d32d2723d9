// fscanf_s, scanf_s and their wide twins: where the stream is left after a scan.
#include <gtest/gtest.h>

#include <unistd.h>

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

} // namespace
