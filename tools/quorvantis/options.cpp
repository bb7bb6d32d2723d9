#include "tools/quorvantis/options.h"

#include <cstring>

namespace qvtool {

bool ParseOptions(int argc, char **argv, const char *fromEnvironment, Options &options, std::string &error)
{
    options.root = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : QUORVANTIS_SAMPLE_DEVICE;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (option == "--root") {
            if (i + 1 >= argc) {
                error = "--root needs a directory";
                return false;
            }
            options.root = argv[++i];
        } else if (option.compare(0, 7, "--root=") == 0) {
            options.root = option.substr(7);
        } else if (option == "--log") {
            options.log = true;
        } else if (option == "--help") {
            options.command = "help";
            return true;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    if (i >= argc) {
        error = "no command given";
        return false;
    }
    options.command = argv[i++];
    options.operands.assign(argv + i, argv + argc);
    return true;
}

} // namespace qvtool
