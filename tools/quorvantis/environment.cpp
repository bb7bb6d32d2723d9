// The library publishes its extra path while it loads, before main runs, and
// reads the image named by QUORVANTIS_ROOT to do so. An executable's preinit
// functions run before the initializers of every shared object it links, so
// the program restarts itself from there when the run needs a different
// environment, and the library's load-time step runs only in the restarted
// program.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    const std::string name = "/tmp/quorvantis-log.XXXXXX";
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

// The C library is not set up yet when preinit functions run: getenv and
// setenv do not work there, so the environment is read from envp and handed
// to execve whole.
const char *FindIn(char **env, const std::string &name)
{
    for (char **entry = env; entry != nullptr && *entry != nullptr; ++entry) {
        if (strncmp(*entry, name.c_str(), name.size()) == 0 && (*entry)[name.size()] == '=') {
            return *entry + name.size() + 1;
        }
    }
    return nullptr;
}

struct Change {
    std::string name;
    std::string value;
};

// The variables of the run that env lacks or holds otherwise.
std::vector<Change> NeededChanges(const Options &options, char **env)
{
    std::vector<Change> changes;
    const char *root = FindIn(env, "QUORVANTIS_ROOT");
    if (root == nullptr || options.root != root) {
        changes.push_back({"QUORVANTIS_ROOT", options.root});
    }
    const char *current = FindIn(env, "QUORVANTIS_LOG");
    if (options.log) {
        const char *known = FindIn(env, TOOL_LOG);
        const char *log = known != nullptr ? known : NewLogFile();
        if (log != nullptr && (current == nullptr || strcmp(current, log) != 0)) {
            changes.push_back({TOOL_LOG, log});
            changes.push_back({"QUORVANTIS_LOG", log});
        }
    } else if (current == nullptr) {
        changes.push_back({"QUORVANTIS_LOG", "/dev/null"});
    }
    return changes;
}

bool IsChanged(const char *entry, const std::vector<Change> &changes)
{
    for (const Change &change : changes) {
        if (strncmp(entry, change.name.c_str(), change.name.size()) == 0 && entry[change.name.size()] == '=') {
            return true;
        }
    }
    return false;
}

void RestartWithEnvironment(int argc, char **argv, char **envp)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, FindIn(envp, "QUORVANTIS_ROOT"), options, error) || options.command == "help") {
        return;
    }
    const std::vector<Change> changes = NeededChanges(options, envp);
    if (changes.empty()) {
        return;
    }
    std::vector<std::string> entries;
    for (char **entry = envp; entry != nullptr && *entry != nullptr; ++entry) {
        if (!IsChanged(*entry, changes)) {
            entries.push_back(*entry);
        }
    }
    for (const Change &change : changes) {
        entries.push_back(change.name + "=" + change.value);
    }
    std::vector<char *> env;
    for (std::string &entry : entries) {
        env.push_back(&entry[0]);
    }
    env.push_back(nullptr);
    execve("/proc/self/exe", argv, env.data());
    // Under user-mode emulation without a binfmt handler the program cannot
    // start itself again; main applies the environment instead, so every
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

void ApplyEnvironment(const Options &options)
{
    for (const Change &change : NeededChanges(options, environ)) {
        setenv(change.name.c_str(), change.value.c_str(), 1);
    }
}

std::string RunLogFile()
{
    const char *log = getenv(TOOL_LOG);
    return log != nullptr ? log : "";
}

} // namespace qvtool
