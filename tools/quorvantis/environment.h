#ifndef QUORVANTIS_TOOLS_ENVIRONMENT_H
#define QUORVANTIS_TOOLS_ENVIRONMENT_H

#include <string>

#include "tools/quorvantis/options.h"

namespace qvtool {

// Puts the image's root and the log sink of the run in the environment:
// /dev/null unless --log (a fresh file) or QUORVANTIS_LOG says otherwise.
// Normally the program restarted itself with them before the library loaded.
void ApplyEnvironment(const Options &options);

// The file holding the library's log lines of this run when --log was
// given, else empty.
std::string RunLogFile();

} // namespace qvtool

#endif
