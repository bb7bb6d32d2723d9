/*
 * Splits the arguments into operands, global options and command options in one pass, then
 * resolves the command and checks its options against it. The check has to wait because options
 * may stand before the command: until then they are held as GivenOption entries in the order
 * given. Global options go straight into the CommandLine, so they are set even when a later
 * argument fails.
 */
#include "tools/quorvantis/cli/options.h"

#include "tools/quorvantis/cli/command_table.h"

namespace qvtool {
namespace {

// "--name" of "--name=value", and whether a value was attached.
std::string OptionName(const std::string &arg, std::string &value, bool &attached)
{
    const size_t eq = arg.find('=');
    // Only long options split at "=", and at the first one: "--root=a=b" gives the value "a=b". An
    // argument such as "-o=x" stays whole and so is not recognised as "-o".
    attached = arg.compare(0, 2, "--") == 0 && eq != std::string::npos;
    if (!attached) {
        return arg;
    }
    value = arg.substr(eq + 1);
    return arg.substr(0, eq);
}

// Takes the option's value: attached, or the next argument.
bool TakeValue(int argc, char **argv, int &i, const std::string &name, bool attached, std::string &value,
               std::string &error)
{
    if (attached) {
        return true;
    }
    if (i + 1 >= argc) {
        error = name + " needs a value";
        return false;
    }
    // Moves the caller's loop index on, so the value is not read again as a word. It is taken
    // whatever it looks like, even when it begins with "-".
    value = argv[++i];
    return true;
}

struct GivenOption {
    std::string name;
    std::string value;
};

void TakeGlobal(const std::string &name, const std::string &value, CommandLine &line)
{
    if (name == "--root") {
        line.root = value;
    } else if (name == "--log") {
        line.log = true;
    } else if (name == "-h" || name == "--help") {
        line.help = true;
    } else if (name == "--version") {
        line.version = true;
    }
}

bool CheckAccepted(const std::vector<GivenOption> &given, CommandLine &line, std::string &error)
{
    for (const GivenOption &option : given) {
        bool takesValue = false;
        if (line.command == nullptr || !AcceptsOption(*line.command, option.name, takesValue)) {
            error = (line.command != nullptr ? std::string(line.command->name) : std::string("no command")) +
                    " does not take " + option.name;
            return false;
        }
        std::map<std::string, std::string> &options = line.invocation.options;
        // For variants, "--board a --board b" is stored as "a,b". An option that is not a list
        // keeps the last value given.
        if (options.count(option.name) != 0 && IsListOption(*line.command, option.name)) {
            options[option.name] += "," + option.value;
        } else {
            options[option.name] = option.value;
        }
    }
    return true;
}

} // namespace

bool ParseCommandLine(int argc, char **argv, const char *fromEnvironment, CommandLine &line, std::string &error)
{
    // An empty environment value counts as unset; "--root" later overwrites either default.
    line.root = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : QUORVANTIS_SAMPLE_DEVICE;
    std::vector<std::string> words;
    std::vector<GivenOption> given;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" and an empty argument are operands, as is everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool attached = false;
        const std::string name = OptionName(arg, value, attached);
        bool takesValue = false;
        const bool global = IsGlobalOption(name, takesValue);
        // The command is not known yet, so this only asks whether some command has the option;
        // CheckAccepted later asks the one chosen.
        if (!global && !IsCommandOption(name, takesValue)) {
            error = "unknown option " + name;
            return false;
        }
        if (takesValue && !TakeValue(argc, argv, i, name, attached, value, error)) {
            return false;
        }
        if (!takesValue && attached) {
            error = name + " takes no value";
            return false;
        }
        if (global) {
            TakeGlobal(name, value, line);
        } else {
            given.push_back({name, value});
        }
    }
    // Command options given without a command go unchecked here when help or the version was asked
    // for.
    if (words.empty()) {
        if (line.help || line.version) {
            return true;
        }
        error = "no command given; quorvantis --help lists the commands";
        return false;
    }
    line.command = TakeCommand(words, error);
    if (line.command == nullptr) {
        // "oem --help" asks for help all the same: the whole usage answers it.
        if (line.help) {
            error.clear();
            return true;
        }
        return false;
    }
    line.invocation.operands = words;
    return CheckAccepted(given, line, error);
}

} // namespace qvtool
