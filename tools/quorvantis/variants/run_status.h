#ifndef QUORVANTIS_TOOLS_RUN_STATUS_H
#define QUORVANTIS_TOOLS_RUN_STATUS_H

#include <string>

namespace qvtool {

// How a child process ended, from its wait status, as a reason for a
// failure: "killed by signal 9 (Killed)", "exit status 3", followed by what
// it said (its first line of complaint) when it said anything.
std::string DescribeRunEnd(int waitStatus, const std::string &said);

} // namespace qvtool

#endif
