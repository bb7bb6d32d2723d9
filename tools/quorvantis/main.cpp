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

// Written by hand and not derived from Commands(), so a command added there needs its lines here
// too. It goes to stdout when help is asked for and to stderr on a usage error.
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
    "  prop set KEY VALUE set a system property in the image's store\n"
    "  oem read ID[:SUBID] SIZE\n"
    "                     hex dump of SIZE bytes of OEM item ID (sub-item SUBID)\n"
    "  oem write ID[:SUBID] (HEX | --text TEXT)\n"
    "                     store the bytes given in hex, or the bytes of TEXT, as the item\n"
    "  calib read DEVICE  the calibration block of DEVICE (spk, rcv1 or rcv2) in hex\n"
    "  calib write DEVICE HEX\n"
    "                     store the 24-byte block given in hex as DEVICE's calibration\n"
    "  calib dump         both stored calibration records: versions and all three blocks\n"
    "  check [--json] [--strict]\n"
    "                     what will go wrong on the image, one finding a line; status 1 on an error\n";

using Command = int (*)(const std::vector<std::string> &);

// Maps the words as typed to the function that runs them. A two-word key has exactly one space,
// because FindCommand builds its lookup key that way and GroupMembers splits on it. The map is
// built on the first call and kept; its sorted order is also the order in which group members are
// listed.
const std::map<std::string, Command> &Commands()
{
    static const std::map<std::string, Command> commands = {
        {"inspect", qvtool::RunInspect},
        {"refresh", qvtool::RunRefresh},
        {"xml-path", qvtool::RunXmlPath},
        {"identity", qvtool::RunIdentity},
        {"prop", qvtool::RunProp},
        {"oem read", qvtool::RunOemRead},
        {"oem write", qvtool::RunOemWrite},
        {"calib read", qvtool::RunCalibRead},
        {"calib write", qvtool::RunCalibWrite},
        {"calib dump", qvtool::RunCalibDump},
        {"check", qvtool::RunCheck},
    };
    return commands;
}

// A command is one word or, in a group such as "oem", two; the operands that
// remain are the command's own.
Command FindCommand(const std::string &word, std::vector<std::string> &operands)
{
    // The two-word form is tried first, and the second word is removed only on a hit. "oem read 5
    // 16" reaches RunOemRead with the operands 5 and 16, while "prop get KEY" matches no two-word
    // entry and reaches RunProp with "get" still in front.
    if (!operands.empty()) {
        auto found = Commands().find(word + " " + operands[0]);
        if (found != Commands().end()) {
            operands.erase(operands.begin());
            return found->second;
        }
    }
    // A group word alone, such as "oem", is no key of its own and gives null, just like an unknown
    // word.
    auto found = Commands().find(word);
    return found != Commands().end() ? found->second : nullptr;
}

// "read, write" for the group "oem"; empty when word names no group.
std::string GroupMembers(const std::string &word)
{
    std::string members;
    for (const auto &command : Commands()) {
        // The space is part of the comparison, so "oem" matches "oem read" but "oe" does not.
        // compare clips the range at the end of a shorter key, so short command names need no
        // length check.
        if (command.first.compare(0, word.size() + 1, word + " ") == 0) {
            members += (members.empty() ? "" : ", ") + command.first.substr(word.size() + 1);
        }
    }
    return members;
}

// The run's log file holds the library's lines from its load on.
void PrintRunLog()
{
    const std::string file = qvtool::RunLogFile();
    // Without a log file not even the heading is printed.
    if (file.empty()) {
        return;
    }
    std::ifstream in(file);
    printf("log:\n");
    // If the file cannot be opened, the loop body never runs and the heading stands alone.
    for (std::string line; std::getline(in, line);) {
        printf("  %s\n", line.c_str());
    }
    // The file belongs to this run only and is deleted once its lines are out.
    unlink(file.c_str());
}

// Runs the command named, or says why not; the exit status.
int Run(qvtool::Options &options)
{
    // May take a word off options.operands, so the command is later handed only its own operands.
    const Command command = FindCommand(options.command, options.operands);
    const std::string members = GroupMembers(options.command);
    // Tested before the unknown-command case, so that "oem" or "oem erase" gets the short list
    // "read, write" in place of the whole usage.
    if (command == nullptr && !members.empty()) {
        fprintf(stderr, "quorvantis: %s takes one of: %s\n", options.command.c_str(), members.c_str());
        return 2;
    }
    if (command == nullptr) {
        fprintf(stderr, "quorvantis: unknown command %s\n%s", options.command.c_str(), USAGE);
        return 2;
    }
    // Comes after the command lookup, so a mistyped command is reported with status 2 whatever the
    // root is. stat follows symbolic links, so a link to a directory is accepted as the root.
    struct stat info {};
    if (stat(options.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fprintf(stderr, "quorvantis: device root %s is not a directory\n", options.root.c_str());
        return 1;
    }
    qvtool::ApplyEnvironment(options);
    return command(options.operands);
}

} // namespace

int main(int argc, char **argv)
{
    qvtool::Options options;
    std::string error;
    // getenv gives null when the variable is unset, so ParseOptions has to accept a null default.
    if (!qvtool::ParseOptions(argc, argv, getenv("QUORVANTIS_ROOT"), options, error)) {
        fprintf(stderr, "quorvantis: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // Answered before Run, so help works without a usable device root.
    if (options.command == "help") {
        fputs(USAGE, stdout);
        return 0;
    }
    // Kept aside so that printing the log cannot change the command's exit status. The log is
    // printed after a failed run as well, where it may be needed most.
    const int status = Run(options);
    fflush(stdout);
    PrintRunLog();
    return status;
}
