// The library publishes its extra path while it loads, before main runs, and
// reads the image named by QUORVANTIS_ROOT to do so. An executable's preinit
// functions run before the initializers of every shared object it links, so
// the image's root and the log sink are put in the environment here, and the
// library's load-time step already sees them. This takes the place of
// restarting the program with the new environment, and works under user-mode
// emulation too.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "tools/quorvantis/environment.h"
#include "tools/quorvantis/options.h"

namespace qvtool {
namespace {

// Written before this program's own initializers run, so it must need none.
char g_runLog[PATH_MAX];

bool NewLogFile()
{
    const char *tmp = getenv("TMPDIR");
    const std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quorvantis-log.XXXXXX";
    if (name.size() >= sizeof(g_runLog)) {
        return false;
    }
    memcpy(g_runLog, name.c_str(), name.size() + 1);
    int fd = mkstemp(g_runLog);
    if (fd < 0) {
        g_runLog[0] = '\0';
        return false;
    }
    close(fd);
    return true;
}

// Bad options are reported by main; the environment is then left alone.
void PrepareEnvironment(int argc, char **argv, char **)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error) || options.command == "help") {
        return;
    }
    setenv("QUORVANTIS_ROOT", options.root.c_str(), 1);
    if (options.log) {
        if (NewLogFile()) {
            setenv("QUORVANTIS_LOG", g_runLog, 1);
        }
    } else if (getenv("QUORVANTIS_LOG") == nullptr) {
        setenv("QUORVANTIS_LOG", "/dev/null", 1);
    }
}

__attribute__((section(".preinit_array"), used)) void (*const g_prepareEnvironment)(int, char **, char **) =
    PrepareEnvironment;

} // namespace

std::string RunLogFile()
{
    return g_runLog;
}

} // namespace qvtool
