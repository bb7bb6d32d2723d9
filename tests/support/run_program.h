#ifndef QUORVANTIS_TESTS_SUPPORT_RUN_PROGRAM_H
#define QUORVANTIS_TESTS_SUPPORT_RUN_PROGRAM_H

#include <string>
#include <vector>

namespace qvtest {

struct ProgramResult {
    int status = -1; // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs argv[0] (searched in PATH when it has no "/") with the given arguments and this process's environment, and
// collects both of its outputs.
ProgramResult RunProgram(const std::vector<std::string> &argv);

// The strings as the null-terminated array that exec and posix_spawn take;
// it points into strings, which must outlive it.
std::vector<char *> ExecArray(const std::vector<std::string> &strings);

} // namespace qvtest

#endif
