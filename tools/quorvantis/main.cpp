// quorvantis: asks the library what it decides for a device image.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/environment.h"
#include "tools/quorvantis/options.h"

namespace {

constexpr const char *USAGE =
    "usage: quorvantis [--root DIR] [--log] COMMAND [ARGS...]\n"
    "  --root DIR         device image to run against (default: $QUORVANTIS_ROOT, else the sample device)\n"
    "  --log              print the library's own log lines of the run after the output\n"
    "commands:\n"
    "  inspect [NAME...]  device facts, customization mode and why, parameter root and subdirectory,\n"
    "                     version, and the configuration and parameter paths of each NAME\n"
    "  refresh [KEY=VALUE...]\n"
    "                     set the given properties (as a settings change would), then re-evaluate\n"
    "                     the customization and tell whether an audio-server restart was requested\n"
    "  xml-path NAME      full path of configuration file NAME under the parameter root\n"
    "  identity           board id, vendor country and country, each with its source\n"
    "  prop get KEY       value of a system property\n"
    "  prop set KEY VALUE set a system property in the image's store\n";

using Command = int (*)(const std::vector<std::string> &);

const std::map<std::string, Command> &Commands()
{
    static const std::map<std::string, Command> commands = {
        {"inspect", qvtool::RunInspect},
        {"refresh", qvtool::RunRefresh},
        {"xml-path", qvtool::RunXmlPath},
        {"identity", qvtool::RunIdentity},
        {"prop", qvtool::RunProp},
    };
    return commands;
}

// The run's log file holds the library's lines from its load on.
void PrintRunLog()
{
    const std::string file = qvtool::RunLogFile();
    if (file.empty()) {
        return;
    }
    std::ifstream in(file);
    printf("log:\n");
    for (std::string line; std::getline(in, line);) {
        printf("  %s\n", line.c_str());
    }
    unlink(file.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    qvtool::Options options;
    std::string error;
    if (!qvtool::ParseOptions(argc, argv, getenv("QUORVANTIS_ROOT"), options, error)) {
        fprintf(stderr, "quorvantis: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    if (options.command == "help") {
        fputs(USAGE, stdout);
        return 0;
    }
    auto command = Commands().find(options.command);
    int status = 2;
    struct stat info {};
    if (command == Commands().end()) {
        fprintf(stderr, "quorvantis: unknown command %s\n%s", options.command.c_str(), USAGE);
    } else if (stat(options.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fprintf(stderr, "quorvantis: device root %s is not a directory\n", options.root.c_str());
        status = 1;
    } else {
        qvtool::ApplyEnvironment(options);
        status = command->second(options.operands);
    }
    fflush(stdout);
    PrintRunLog();
    return status;
}
