/*
 * Decides from the parsed command line whether a run can end without a device image, and carries
 * out such a run. RunWithoutImage expects a line for which NeedsNoImage was true: it deals with a
 * parse error first, then the version, then the usage, so that the only command left to run at its
 * end is help.
 */
#include "tools/quorvantis/cli/image_free_run.h"

#include <cstdio>
#include <cstring>

#include "tools/quorvantis/cli/command_table.h"
#include "tools/quorvantis/cli/usage.h"

namespace qvtool {

namespace {

// help reads nothing of an image; named here, so that the command line knows
// no command's code.
bool IsHelp(const CommandInfo *command)
{
    return command != nullptr && strcmp(command->name, "help") == 0;
}

} // namespace

bool NeedsNoImage(const CommandLine &line, bool parsed)
{
    return !parsed || line.version || line.help || line.command == nullptr || IsHelp(line.command);
}

int RunWithoutImage(const CommandLine &line, bool parsed, const std::string &error)
{
    if (!parsed) {
        fprintf(stderr, "quorvantis: %s\n", error.c_str());
        return 2;
    }
    if (line.version) {
        PrintVersion(stdout);
        return 0;
    }
    // "inspect --help" prints that command's usage, while "help --help" goes on to the whole usage
    // below.
    if (line.help && line.command != nullptr && !IsHelp(line.command)) {
        PrintCommandUsage(*line.command, stdout);
        return 0;
    }
    if (line.help || line.command == nullptr) {
        PrintUsage(stdout);
        return 0;
    }
    return line.command->run(line.invocation);
}

} // namespace qvtool
