#ifndef QUORVANTIS_TOOLS_OPTIONS_H
#define QUORVANTIS_TOOLS_OPTIONS_H

#include <map>
#include <string>
#include <vector>

namespace qvtool {

struct CommandInfo;

// What a command is handed: its operands and the options it was given (a
// flag maps to the empty string), wherever they stood on the command line.
struct Invocation {
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;

    bool Has(const std::string &option) const { return options.count(option) != 0; }
    std::string Value(const std::string &option) const
    {
        auto found = options.find(option);
        return found != options.end() ? found->second : "";
    }
};

struct CommandLine {
    std::string root;          // device image the library runs against
    bool log = false;          // show the library's own log lines of the run
    bool help = false;         // -h or --help
    bool version = false;      // --version
    const CommandInfo *command = nullptr;
    Invocation invocation;
};

// Parses "[OPTION...] COMMAND [ARG...]", the options before or after the
// command and "--" ending them. The root defaults to fromEnvironment (the
// value of QUORVANTIS_ROOT, may be null), else the sample device. On a usage
// error sets error, leaves what was parsed so far, and returns false.
bool ParseCommandLine(int argc, char **argv, const char *fromEnvironment, CommandLine &line, std::string &error);

} // namespace qvtool

#endif
