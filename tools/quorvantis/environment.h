#ifndef QUORVANTIS_TOOLS_ENVIRONMENT_H
#define QUORVANTIS_TOOLS_ENVIRONMENT_H

#include <string>

namespace qvtool {

// The file the library's log lines of this run go to when --log was given,
// else empty. Set up before the library's load-time step ran.
std::string RunLogFile();

} // namespace qvtool

#endif
