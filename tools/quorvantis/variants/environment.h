#ifndef QUORVANTIS_TOOLS_ENVIRONMENT_H
#define QUORVANTIS_TOOLS_ENVIRONMENT_H

#include <string>

#include "tools/quorvantis/cli/options.h"

namespace qvtool {

// The environment of a run: the image's root; the log sink (/dev/null unless
// --log, which takes a fresh file, or QUORVANTIS_LOG says otherwise); and,
// for a run that leaves the image as it was (every command that writes
// nothing, help and usage errors too), a scratch copy of the property store,
// so that the library's load-time publication lands there. Normally the
// program restarted itself with it before the library loaded; this applies
// it when that was not possible. False when the scratch copy cannot be made.
bool ApplyEnvironment(const CommandLine &line, bool parsed);

// The file holding the library's log lines of this run when --log was
// given, else empty.
std::string RunLogFile();

// The run's scratch directory; empty when it has none.
std::string ScratchDir();

// The property store the run would have used without its scratch copy (the
// image's own), empty when there is none.
std::string OriginalPropertyStore();

// The property store the run left unused, as no file of a store's size.
struct UnusedStore {
    std::string file;    // "/data/properties" in the image, or QUORVANTIS_PROPERTIES
    std::string problem; // "is not a regular file"; empty when the store was used
};
UnusedStore UnusedPropertyStore();

// Whether this process made the scratch directory, and so removes it.
bool OwnsScratch();

// Removes the scratch directory when this process made it.
void RemoveScratch();

// This program's executable, as /proc/self/exe names it: a restart through
// the link itself would start whatever runs the program (a valgrind tool,
// say) without it.
const char *SelfPath();

} // namespace qvtool

#endif
