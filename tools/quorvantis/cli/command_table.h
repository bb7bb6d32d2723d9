#ifndef QUORVANTIS_TOOLS_COMMAND_TABLE_H
#define QUORVANTIS_TOOLS_COMMAND_TABLE_H

#include <cstddef>
#include <string>
#include <vector>

#include "tools/quorvantis/cli/options.h"

namespace qvtool {

using Command = int (*)(const Invocation &);

// One subcommand. The table is constant data, so that the restart, which runs
// before this program's initializers, can read it.
struct CommandInfo {
    const char *name;     // "inspect", or "oem read" for a member of a group
    Command run;
    bool writesImage;     // false: the run leaves the device image as it was
    const char *options;  // accepted options, blank-separated; a trailing "=" takes a value,
                          // "=," a comma-separated list that accumulates when given again
    const char *synopsis; // what follows the name in the usage
    const char *summary;  // usage text; null for an internal command, which is not listed
};

// Every command, defined by the program beside its commands (command_list.cpp).
extern const CommandInfo COMMANDS[];
extern const size_t COMMAND_COUNT;
// The options taken before or after any command, blank-separated; a
// trailing "=" takes a value.
extern const char GLOBAL_OPTIONS[];

// One of GLOBAL_OPTIONS.
bool IsGlobalOption(const std::string &name, bool &takesValue);
// An option of some command.
bool IsCommandOption(const std::string &name, bool &takesValue);
bool AcceptsOption(const CommandInfo &command, const std::string &name, bool &takesValue);
// An option whose values, given more than once, join into one list.
bool IsListOption(const CommandInfo &command, const std::string &name);

// The members of a group such as "oem", in table order; empty for any other word.
std::vector<const CommandInfo *> GroupMembers(const std::string &word);

// The command named by the first word, or the first two for a group, which
// are removed from words; null with error set when there is none.
const CommandInfo *TakeCommand(std::vector<std::string> &words, std::string &error);

} // namespace qvtool

#endif
