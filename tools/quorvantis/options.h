#ifndef QUORVANTIS_TOOLS_OPTIONS_H
#define QUORVANTIS_TOOLS_OPTIONS_H

#include <string>
#include <vector>

namespace qvtool {

struct Options {
    std::string root;                  // device image the library runs against
    bool log = false;                  // show the library's own log lines for the run
    std::string command;               // subcommand name
    std::vector<std::string> operands; // its arguments
};

// Parses "[--root DIR] [--log] COMMAND [ARGS...]"; the root defaults to
// fromEnvironment (the value of QUORVANTIS_ROOT, may be null), else the
// sample device. On failure sets error and returns false.
bool ParseOptions(int argc, char **argv, const char *fromEnvironment, Options &options, std::string &error);

} // namespace qvtool

#endif
