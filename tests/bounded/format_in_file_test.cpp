// fscanf_s, scanf_s and their wide twins: where the stream is left after a scan.
#include <gtest/gtest.h>

#include <sys/wait.h>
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

// Runs body in a child whose standard input reads `input`; the child's exit
// code is the test's verdict (0 = every check passed).
template <class Body>
int RunWithStdin(const std::string &input, Body body)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[1]);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        _exit(body());
    }
    close(fds[0]);
    ssize_t written = write(fds[1], input.data(), input.size());
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (written != static_cast<ssize_t>(input.size()) || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(ScanfS, ReadsStandardInputAndPushesBackTheRest)
{
    EXPECT_EQ(RunWithStdin("  41 word tail", [] {
        int value = 0;
        char word[8];
        if (scanf_s("%d%s", &value, word, 8u) != 2 || value != 41 || strcmp(word, "word") != 0) {
            return 1;
        }
        return fgetc(stdin) == ' ' ? 0 : 2;
    }), 0);
}

TEST(ScanfS, FscanfSOnStandardInputIsScanfS)
{
    EXPECT_EQ(RunWithStdin("7 8", [] {
        int a = 0;
        int b = 0;
        if (fscanf_s(stdin, "%d", &a) != 1 || a != 7) {
            return 1;
        }
        if (scanf_s("%d", &b) != 1 || b != 8) {
            return 2;
        }
        return scanf_s("%d", &a) == -1 ? 0 : 3;
    }), 0);
}

TEST(WscanfS, ReadsStandardInput)
{
    EXPECT_EQ(RunWithStdin("5 xy", [] {
        int value = 0;
        wchar_t word[4];
        if (wscanf_s(L"%d%ls", &value, word, 4u) != 2 || value != 5 || wcscmp(word, L"xy") != 0) {
            return 1;
        }
        return fwscanf_s(stdin, L"%d", &value) == -1 ? 0 : 2;
    }), 0);
}

} // namespace
