// The library publishes its extra path while it loads, before main runs, and
// reads the image named by QUORVANTIS_ROOT to do so. An executable's preinit
// functions run before the initializers of every shared object it links, so
// the program restarts itself from there when the run needs a different
// environment, and the library's load-time step runs only in the restarted
// program. (Changing the environment in place would not do: the C library's
// own initializer resets it afterwards.)
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/quorvantis/environment.h"

namespace qvtool {
namespace {

constexpr const char *TOOL_LOG = "QUORVANTIS_TOOL_LOG";

// Written before this program's own initializers run, so it needs none.
char g_newLog[PATH_MAX];

// A fresh file for the run's log lines, made once per process.
const char *NewLogFile()
{
    if (g_newLog[0] != '\0') {
        return g_newLog;
    }
    const char *tmp = getenv("TMPDIR");
    const std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quorvantis-log.XXXXXX";
    if (name.size() >= sizeof(g_newLog)) {
        return nullptr;
    }
    memcpy(g_newLog, name.c_str(), name.size() + 1);
    int fd = mkstemp(g_newLog);
    if (fd < 0) {
        g_newLog[0] = '\0';
        return nullptr;
    }
    close(fd);
    return g_newLog;
}

void RestartWithEnvironment(int argc, char **argv, char **)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error) || options.command == "help" || !ApplyEnvironment(options)) {
        return;
    }
    execv("/proc/self/exe", argv);
    // Under user-mode emulation without a binfmt handler the program cannot
    // start itself again; main applies the environment once more, so every
    // call from there on reads the image, and only the load-time step saw
    // the old environment.
    if (errno != ENOEXEC) {
        fprintf(stderr, "quorvantis: cannot restart itself: %s\n", strerror(errno));
        _exit(1);
    }
}

__attribute__((section(".preinit_array"), used)) void (*const g_restartWithEnvironment)(int, char **, char **) =
    RestartWithEnvironment;

} // namespace

bool ApplyEnvironment(const Options &options)
{
    bool changed = false;
    const char *root = getenv("QUORVANTIS_ROOT");
    if (root == nullptr || options.root != root) {
        setenv("QUORVANTIS_ROOT", options.root.c_str(), 1);
        changed = true;
    }
    if (options.log) {
        const char *log = getenv(TOOL_LOG) != nullptr ? getenv(TOOL_LOG) : NewLogFile();
        const char *current = getenv("QUORVANTIS_LOG");
        if (log != nullptr && (current == nullptr || strcmp(current, log) != 0)) {
            setenv(TOOL_LOG, log, 1);
            setenv("QUORVANTIS_LOG", log, 1);
            changed = true;
        }
    } else if (getenv("QUORVANTIS_LOG") == nullptr) {
        setenv("QUORVANTIS_LOG", "/dev/null", 1);
        changed = true;
    }
    return changed;
}

std::string RunLogFile()
{
    const char *log = getenv(TOOL_LOG);
    return log != nullptr ? log : "";
}

} // namespace qvtool
