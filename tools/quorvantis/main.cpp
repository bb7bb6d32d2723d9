// quorvantis: asks the library what it decides for a device image.
#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tools/quorvantis/cli/command_table.h"
#include "tools/quorvantis/cli/image_free_run.h"
#include "tools/quorvantis/cli/options.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/variants/environment.h"
#include "tools/quorvantis/variants/run_lifetime.h"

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
int Run(const qvtool::CommandLine &line, bool parsed, const std::string &error)
{
    if (qvtool::NeedsNoImage(line, parsed)) {
        return qvtool::RunWithoutImage(line, parsed, error);
    }
    struct stat info {};
    if (stat(line.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fprintf(stderr, "quorvantis: device root %s is not a directory\n", line.root.c_str());
        return 1;
    }
    // check reports it as a finding.
    const qvtool::UnusedStore unused = qvtool::UnusedPropertyStore();
    if (!unused.problem.empty() && line.command->run != qvtool::RunCheck) {
        fprintf(stderr, "quorvantis: the property store %s %s: the run goes on without one\n", unused.file.c_str(),
                unused.problem.c_str());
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
    if (qvtool::OwnsScratch()) {
        qvtool::GuardScratchDir(qvtool::ScratchDir());
    }
    const int status = Run(line, parsed, error);
    fflush(stdout);
    CopyRunLogToStderr();
    qvtool::WaitWhileEnding();
    qvtool::RemoveScratch();
    return status;
}
