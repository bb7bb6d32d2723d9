// The run's scratch directory under signals and a killed parent: nothing of
// a run outlives it for long, and a later run sweeps what a killed one left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Enough variants that the run is still going when the signal comes.
std::string ManyBoards()
{
    std::string boards;
    for (int board = 1000; board < 1600; ++board) {
        boards += (boards.empty() ? "" : ",") + std::to_string(board);
    }
    return boards;
}

class RunLifetime : public testing::Test {
protected:
    void SetUp() override { QV_REQUIRE_DEVICE_ROOT(); }

    // Starts "variants" with its scratch under tmp_, output to /dev/null.
    pid_t StartVariants() const
    {
        std::vector<std::string> args = {QV_TOOL, "--root", QV_SAMPLE_DEVICE, "variants", "--board", ManyBoards()};
        std::vector<std::string> env = {"TMPDIR=" + tmp_.path(), "QUORVANTIS_LOG=/dev/null",
                                        "PATH=/usr/bin:/bin"};
        std::vector<char *> argv = qvtest::ExecArray(args);
        std::vector<char *> envp = qvtest::ExecArray(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int result = posix_spawn(&pid, QV_TOOL, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return result == 0 ? pid : -1;
    }

    // The run's scratch directory once its variants have started (other
    // than earlier); empty when none appears within a few seconds.
    std::string WaitForVariants(const std::string &earlier = "") const
    {
        for (int tries = 0; tries < 500; ++tries) {
            for (const auto &entry : fs::directory_iterator(tmp_.path())) {
                if (entry.path() != earlier && fs::exists(entry.path() / "variant-0")) {
                    return entry.path();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    // What the run left under tmp_, for a failure's message. ThreadSanitizer's
    // runtime keeps a file of its own there (tsan.rodata.PID), which a
    // process killed with SIGKILL cannot remove: that one is not the run's.
    std::string Left() const
    {
        std::string left;
        for (const auto &entry : fs::recursive_directory_iterator(tmp_.path())) {
            if (entry.path().filename().string().rfind("tsan.", 0) != 0) {
                left += entry.path().string() + "\n";
            }
        }
        return left;
    }

    qvtest::TempDir tmp_;
};

TEST_F(RunLifetime, EachSignalEndsTheRunWithItsChildrenAndItsScratch)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const pid_t pid = StartVariants();
        ASSERT_GT(pid, 0);
        const std::string scratch = WaitForVariants();
        ASSERT_NE(scratch, "");
        ASSERT_EQ(kill(pid, sig), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // It dies of the signal, as a caller that waits for it expects.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(Left(), "");
    }
}

// SIGKILL leaves the directory, but the variant processes die with their
// parent, and with them the last hold on its lock; the next run sweeps it.
TEST_F(RunLifetime, AKilledRunLeavesNothingAliveAndItsScratchIsSwept)
{
    const pid_t pid = StartVariants();
    ASSERT_GT(pid, 0);
    const std::string scratch = WaitForVariants();
    ASSERT_NE(scratch, "");
    const int lock = open((scratch + "/lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    bool free = false;
    for (int tries = 0; tries < 1000 && !free; ++tries) {
        free = flock(lock, LOCK_EX | LOCK_NB) == 0;
        if (!free) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    close(lock);
    EXPECT_TRUE(free) << "a variant process outlived its parent";
    const pid_t next = StartVariants();
    ASSERT_GT(next, 0);
    ASSERT_NE(WaitForVariants(scratch), "");
    EXPECT_FALSE(fs::exists(scratch));
    kill(next, SIGTERM);
    waitpid(next, nullptr, 0);
    EXPECT_EQ(Left(), "");
}

} // namespace
