// quorvantis: asks the library what it decides for a device image.
#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tools/quorvantis/command_table.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/environment.h"
#include "tools/quorvantis/options.h"
#include "tools/quorvantis/usage.h"

namespace {

// The library's lines of the run go to standard error after the output, so
// that standard output holds the output alone.
void CopyRunLogToStderr()
{
    const std::string file = qvtool::RunLogFile();
    if (file.empty()) {
        return;
    }
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

// Runs what the command line asks for, or says why not; the exit status.
int Run(const qvtool::CommandLine &line)
{
    if (line.version) {
        qvtool::PrintVersion(stdout);
        return 0;
    }
    if (line.help) {
        if (line.command != nullptr && line.command->run != qvtool::RunHelp) {
            qvtool::PrintCommandUsage(*line.command, stdout);
        } else {
            qvtool::PrintUsage(stdout);
        }
        return 0;
    }
    if (line.command->run != qvtool::RunHelp) {
        struct stat info {};
        if (stat(line.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            fprintf(stderr, "quorvantis: device root %s is not a directory\n", line.root.c_str());
            return 1;
        }
    }
    return line.command->run(line.invocation);
}

} // namespace

int main(int argc, char **argv)
{
    // A reader that stops early (| head) ends the output, not the run, so the
    // scratch directory is still removed.
    signal(SIGPIPE, SIG_IGN);
    qvtool::CommandLine line;
    std::string error;
    const bool parsed = qvtool::ParseCommandLine(argc, argv, getenv("QUORVANTIS_ROOT"), line, error);
    if (!qvtool::ApplyEnvironment(line, parsed)) {
        return 1;
    }
    int status = 2;
    if (parsed) {
        status = Run(line);
    } else {
        fprintf(stderr, "quorvantis: %s\n", error.c_str());
    }
    fflush(stdout);
    CopyRunLogToStderr();
    qvtool::RemoveScratch();
    return status;
}
