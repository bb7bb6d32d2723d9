#include "tools/quorvantis/variants/run_status.h"

#include <sys/wait.h>

#include <cstring>

namespace qvtool {

std::string DescribeRunEnd(int waitStatus, const std::string &said)
{
    std::string what;
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        what = "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    } else if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) != 0) {
        what = "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    } else {
        what = "it reported no whole row";
    }
    return said.empty() ? what : what + ": " + said;
}

} // namespace qvtool
