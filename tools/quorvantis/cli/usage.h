#ifndef QUORVANTIS_TOOLS_USAGE_H
#define QUORVANTIS_TOOLS_USAGE_H

#include <cstdio>

#include "tools/quorvantis/cli/command_table.h"

namespace qvtool {

// The whole usage: global options and every listed command.
void PrintUsage(FILE *out);
// The usage of one command.
void PrintCommandUsage(const CommandInfo &command, FILE *out);
// "quorvantis VERSION" and the bounded runtime's version.
void PrintVersion(FILE *out);

} // namespace qvtool

#endif
