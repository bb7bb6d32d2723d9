#ifndef QUORVANTIS_TOOLS_IMAGE_FREE_RUN_H
#define QUORVANTIS_TOOLS_IMAGE_FREE_RUN_H

#include <string>

#include "tools/quorvantis/cli/options.h"

namespace qvtool {

// The version, the usage in every form, and a usage error: runs that need
// nothing of an image, and no scratch directory. The program ends them in
// its restart step, before the library's initializers run, so that they
// succeed wherever the tool can start (an unusable TMPDIR included).
bool NeedsNoImage(const CommandLine &line, bool parsed);

// Prints what such a run prints; its exit status. error is the parse error.
int RunWithoutImage(const CommandLine &line, bool parsed, const std::string &error);

} // namespace qvtool

#endif
