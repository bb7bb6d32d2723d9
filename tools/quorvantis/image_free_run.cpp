/*
 * Answers the command lines that need no device image: parse errors, version and help.
 * NeedsNoImage has to be asked first, because RunWithoutImage ends in RunHelp for whatever is
 * left.
 */
#include "tools/quorvantis/image_free_run.h"

#include <cstdio>

#include "tools/quorvantis/command_table.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/usage.h"

namespace qvtool {

bool NeedsNoImage(const CommandLine &line, bool parsed)
{
    return !parsed || line.version || line.help || line.command == nullptr || line.command->run == RunHelp;
}

int RunWithoutImage(const CommandLine &line, bool parsed, const std::string &error)
{
    if (!parsed) {
        fprintf(stderr, "quorvantis: %s\n", error.c_str());
        return 2;
    }
    // Version wins when help is given too.
    if (line.version) {
        PrintVersion(stdout);
        return 0;
    }
    // Help asked of the help command itself falls through to the general usage.
    if (line.help && line.command != nullptr && line.command->run != RunHelp) {
        PrintCommandUsage(*line.command, stdout);
        return 0;
    }
    if (line.help || line.command == nullptr) {
        PrintUsage(stdout);
        return 0;
    }
    return RunHelp(line.invocation);
}

} // namespace qvtool
