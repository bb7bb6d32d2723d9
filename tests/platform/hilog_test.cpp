/*
 * Checks what HiLogPrintDictNew writes, where it writes it, and that lines from several processes
 * do not mix. The fixture points QUORVANTIS_LOG at a file in a temporary directory, and the tests
 * log through the function and read the file back. One test changes the variable between calls in
 * the same process, so the destination has to follow it rather than be fixed at the first line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "hilog.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// getline drops the newline, so the final one adds no empty entry, while a last line without one
// would still be counted.
std::vector<std::string> LinesOf(const std::string &path)
{
    std::vector<std::string> lines;
    std::istringstream in(qvtest::ReadFileText(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class HiLog : public testing::Test {
protected:
    // The order matters: file_ is built from dir_ and sink_ from file_, and members are
    // initialized in the order declared.
    qvtest::TempDir dir_;
    std::string file_ = dir_.path() + "/log";
    qvtest::ScopedEnv sink_ {"QUORVANTIS_LOG", file_};
};

TEST_F(HiLog, WritesOneLineWithStampPidLevelDomainAndTag)
{
    // The format ends in a newline of its own, yet the file must hold just two lines after two
    // calls, so no blank line may follow. The private argument is printed in full, and level 4
    // shows as I.
    HiLogPrintDictNew(3, 4, 0xD002562, "Quorvantis", 0, 0, "%{public}s:%{public}d: root is %{private}s\n", "F", 61,
                      "/odm/");
    HiLogPrintDictNew(3, 6, 0xD002562, "Quorvantis", 0, 0, "%d%% %s", 50, "done");
    const std::vector<std::string> lines = LinesOf(file_);
    ASSERT_EQ(lines.size(), 2U);
    const std::string pid = std::to_string(getpid());
    EXPECT_THAT(lines[0], testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} " +
                                                pid + " I 0xD002562 Quorvantis: F:61: root is /odm/"));
    EXPECT_THAT(lines[1], testing::EndsWith(" E 0xD002562 Quorvantis: 50% done"));
}

// The process's standard error is its own: a line reaches it only when asked.
TEST_F(HiLog, SendsLinesWhereQuorvantisLogSays)
{
    struct Row {
        const char *name;
        const char *value; // nullptr: unset
        bool toStderr;
        bool toFile;
    };
    const std::string file = dir_.path() + "/chosen.log";
    const Row rows[] = {
        {"unset", nullptr, false, false},
        {"empty", "", false, false},
        {"stderr", "stderr", true, false},
        {"a file", file.c_str(), false, true},
    };
    // A relative "stderr" would land here if it were taken as a file name.
    const std::string cwd = dir_.MakeDir("cwd");
    char oldCwd[4096];
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    ASSERT_NE(getcwd(oldCwd, sizeof(oldCwd)), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Removed before each row, so that the file exists afterwards only if this row's line
        // created it.
        unlink(file.c_str());
        if (row.value == nullptr) {
            unsetenv("QUORVANTIS_LOG");
        } else {
            setenv("QUORVANTIS_LOG", row.value, 1);
        }
        const std::string err = qvtest::StderrOf([] {
            HiLogPrintDictNew(3, 6, 0xD002562, "Quorvantis", 0, 0, "%{public}s:%{public}d: open file fail", "F", 7);
        });
        // Starts after the time stamp and pid, which vary from run to run.
        const std::string line = " E 0xD002562 Quorvantis: F:7: open file fail\n";
        EXPECT_EQ(err.find(line) != std::string::npos, row.toStderr) << err;
        EXPECT_EQ(access(file.c_str(), F_OK) == 0, row.toFile);
        if (row.toFile) {
            EXPECT_THAT(qvtest::ReadFileText(file), testing::EndsWith(line));
        }
        EXPECT_NE(access((cwd + "/stderr").c_str(), F_OK), 0);
    }
    // The checks in the loop are EXPECT, which do not leave the test, so a failed row still gets
    // here.
    ASSERT_EQ(chdir(oldCwd), 0);
}

TEST_F(HiLog, LinesStayWholeWhenProcessesAppendTogether)
{
    constexpr int processes = 4;
    constexpr int linesEach = 200;
    const std::string payload(300, 'x');
    for (int p = 0; p < processes; ++p) {
        if (fork() == 0) {
            for (int i = 0; i < linesEach; ++i) {
                HiLogPrintDictNew(3, 4, 0xD002562, "Quorvantis", 0, 0, "%{public}s", payload.c_str());
            }
            // The child must end here. Going on, it would fork children of its own and run the
            // rest of the tests; _exit also skips the parent's exit handlers and buffered output.
            _exit(0);
        }
    }
    // Reaps the four children, so that all their lines are in the file before it is read.
    for (int p = 0; p < processes; ++p) {
        wait(nullptr);
    }
    const std::vector<std::string> lines = LinesOf(file_);
    // 4 processes with 200 lines each make 800. A line torn by another process would change this
    // count or fail the ending checked below.
    ASSERT_EQ(lines.size(), static_cast<size_t>(processes * linesEach));
    for (const std::string &line : lines) {
        ASSERT_THAT(line, testing::EndsWith("Quorvantis: " + payload));
    }
}

} // namespace
