#include <cstdio>

#include "tools/quorvantis/cli/command_table.h"
#include "tools/quorvantis/cli/usage.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {

// "help", "help inspect", "help oem read"; "help oem" lists the group.
int RunHelp(const Invocation &invocation)
{
    if (invocation.operands.empty()) {
        PrintUsage(stdout);
        return 0;
    }
    // "help oem": the usage of each member, as "oem --help" gives the usage.
    const std::vector<const CommandInfo *> members = GroupMembers(invocation.operands[0]);
    if (!members.empty() && invocation.operands.size() == 1) {
        for (const CommandInfo *member : members) {
            PrintCommandUsage(*member, stdout);
        }
        return 0;
    }
    std::vector<std::string> words = invocation.operands;
    std::string error;
    const CommandInfo *command = TakeCommand(words, error);
    if (command != nullptr && command->summary == nullptr) {
        error = "unknown command " + invocation.operands[0];
        command = nullptr;
    }
    if (command == nullptr || !words.empty()) {
        fprintf(stderr, "quorvantis: help: %s\n", command == nullptr ? error.c_str() : "takes one command name");
        return 2;
    }
    PrintCommandUsage(*command, stdout);
    return 0;
}

} // namespace qvtool
