// How a child run ended, as the reason of a failure.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "tools/quorvantis/variants/run_status.h"

namespace {

// The wait status of a real child, ended as asked.
int StatusOfAChildThat(void (*end)())
{
    const pid_t pid = fork();
    if (pid == 0) {
        end();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(DescribeRunEnd, NamesTheSignalOrTheExitStatus)
{
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] { raise(SIGKILL); }), ""),
              "killed by signal 9 (" + std::string(strsignal(SIGKILL)) + ")");
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] { _exit(3); }), "quorvantis: no root"),
              "exit status 3: quorvantis: no root");
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] {}), ""), "it reported no whole row");
}

} // namespace
