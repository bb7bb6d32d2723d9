// The library publishes its extra path while it loads, before main runs, and
// reads the image named by QUORVANTIS_ROOT to do so. An executable's preinit
// functions run before the initializers of every shared object it links, so
// the program restarts itself from there when the run needs a different
// environment, and the library's load-time step runs only in the restarted
// program.
#include "tools/quorvantis/variants/environment.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/device_root.h"
#include "tools/quorvantis/cli/command_table.h"
#include "tools/quorvantis/cli/image_free_run.h"
#include "tools/quorvantis/image/image_file.h"
#include "tools/quorvantis/variants/run_lifetime.h"
#include "tools/quorvantis/variants/scratch.h"

namespace qvtool {
namespace {

constexpr const char *TOOL_LOG = "QUORVANTIS_TOOL_LOG";         // the --log file of the run
constexpr const char *TOOL_SCRATCH = "QUORVANTIS_TOOL_SCRATCH"; // the run's scratch directory
constexpr const char *TOOL_OWNER = "QUORVANTIS_TOOL_OWNER";     // pid of the process that removes it
constexpr const char *TOOL_STORE = "QUORVANTIS_TOOL_STORE";     // the store the scratch copy was made from
constexpr const char *TOOL_STORE_UNUSED = "QUORVANTIS_TOOL_STORE_UNUSED"; // why the image's store was not used
constexpr const char *TOOL_STORE_UNUSED_FILE = "QUORVANTIS_TOOL_STORE_UNUSED_FILE"; // and its name
constexpr const char *TOOL_RESTARTED = "QUORVANTIS_TOOL_RESTARTED";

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

bool IsEmpty(const char *value)
{
    return value == nullptr || *value == '\0';
}

struct Change {
    std::string name;
    std::string value;
};

// A run that may write to the image: a writing command, run for real.
bool MayWrite(const CommandLine &line, bool parsed)
{
    return parsed && line.command != nullptr && line.command->writesImage && !line.help && !line.version;
}

// The variables of the run that env lacks or holds otherwise; makes the
// scratch directory they name. False with error set when it cannot.
bool PlanEnvironment(const CommandLine &line, bool parsed, char **env, std::vector<Change> &changes,
                     std::string &error)
{
    if (NeedsNoImage(line, parsed)) {
        return true;
    }
    const char *root = FindIn(env, "QUORVANTIS_ROOT");
    if (root == nullptr || line.root != root) {
        changes.push_back({"QUORVANTIS_ROOT", line.root});
    }
    const bool prepared = FindIn(env, TOOL_SCRATCH) != nullptr;
    const bool readOnly = !MayWrite(line, parsed);
    std::string scratch;
    if (!prepared && (readOnly || line.log)) {
        const char *tmp = FindIn(env, "TMPDIR");
        std::string note;
        if (!MakeScratchDir(tmp != nullptr ? tmp : "", scratch, note)) {
            error = std::string("cannot make a scratch directory: ") + strerror(errno);
            return false;
        }
        // Said once, though the plan is made again where the restart fails.
        static bool noted = false;
        if (!note.empty() && !noted) {
            noted = true;
            fprintf(stderr, "quorvantis: %s\n", note.c_str());
        }
        changes.push_back({TOOL_SCRATCH, scratch});
        changes.push_back({TOOL_OWNER, std::to_string(getpid())});
    }
    if (!prepared && readOnly) {
        const char *store = FindIn(env, "QUORVANTIS_PROPERTIES");
        const std::string original = !IsEmpty(store) ? store : quorvantis::HostPathIn(line.root, "/data/properties");
        const std::string copy = scratch + "/properties";
        // A store that is not a file of the size a store has is no store
        // here: check reports it, the other commands say so and go on.
        std::string text;
        const ImageFileStatus status =
            original.empty() ? ImageFileStatus::ABSENT : ReadImageFile(original, PROPERTY_STORE_LIMIT, text);
        if (status == ImageFileStatus::FAILED ||
            (status == ImageFileStatus::READ && !WriteNewFile(copy, text))) {
            error = "cannot copy the property store " + original + ": " + strerror(errno);
            RemoveTree(scratch);
            return false;
        }
        if (status == ImageFileStatus::NOT_REGULAR || status == ImageFileStatus::TOO_LARGE) {
            changes.push_back({TOOL_STORE_UNUSED, DescribeImageFileStatus(status, PROPERTY_STORE_LIMIT)});
            changes.push_back({TOOL_STORE_UNUSED_FILE, !IsEmpty(store) ? store : "/data/properties"});
        }
        changes.push_back({"QUORVANTIS_PROPERTIES", copy});
        changes.push_back({TOOL_STORE, status == ImageFileStatus::READ ? original : ""});
    }
    const char *current = FindIn(env, "QUORVANTIS_LOG");
    if (line.log && !prepared) {
        const std::string log = scratch + "/log";
        if (!WriteNewFile(log, "")) {
            error = std::string("cannot make the log file: ") + strerror(errno);
            RemoveTree(scratch);
            return false;
        }
        changes.push_back({TOOL_LOG, log});
        changes.push_back({"QUORVANTIS_LOG", log});
    } else if (IsEmpty(current)) {
        changes.push_back({"QUORVANTIS_LOG", "/dev/null"});
    }
    return true;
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
    if (FindIn(envp, TOOL_RESTARTED) != nullptr) {
        return;
    }
    CommandLine line;
    std::string error;
    const bool parsed = ParseCommandLine(argc, argv, FindIn(envp, "QUORVANTIS_ROOT"), line, error);
    // Before the library's initializers, which read the image: these runs
    // need none of it, and end here.
    if (NeedsNoImage(line, parsed)) {
        const int status = RunWithoutImage(line, parsed, error);
        fflush(stdout);
        fflush(stderr);
        _exit(status);
    }
    std::vector<Change> changes;
    if (!PlanEnvironment(line, parsed, envp, changes, error)) {
        fprintf(stderr, "quorvantis: %s\n", error.c_str());
        _exit(1);
    }
    if (changes.empty()) {
        return;
    }
    changes.push_back({TOOL_RESTARTED, "1"});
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
    const bool madeScratch = FindIn(envp, TOOL_SCRATCH) == nullptr && FindIn(env.data(), TOOL_SCRATCH) != nullptr;
    if (madeScratch) {
        HoldBackEndingSignals();
    }
    execve(SelfPath(), argv, env.data());
    if (madeScratch) {
        ReleaseEndingSignals();
    }
    // Under user-mode emulation without a binfmt handler the program cannot
    // start itself again; main applies the environment instead, so every
    // call from there on reads the image, and only the load-time step saw
    // the old environment.
    if (errno != ENOEXEC) {
        fprintf(stderr, "quorvantis: cannot restart itself: %s\n", strerror(errno));
        _exit(1);
    }
    const char *scratch = FindIn(env.data(), TOOL_SCRATCH);
    if (scratch != nullptr && FindIn(envp, TOOL_SCRATCH) == nullptr) {
        RemoveTree(scratch);
    }
}

__attribute__((section(".preinit_array"), used)) void (*const g_restartWithEnvironment)(int, char **, char **) =
    RestartWithEnvironment;

} // namespace

bool ApplyEnvironment(const CommandLine &line, bool parsed)
{
    std::vector<Change> changes;
    std::string error;
    if (!PlanEnvironment(line, parsed, environ, changes, error)) {
        fprintf(stderr, "quorvantis: %s\n", error.c_str());
        return false;
    }
    for (const Change &change : changes) {
        setenv(change.name.c_str(), change.value.c_str(), 1);
    }
    return true;
}

std::string RunLogFile()
{
    const char *log = getenv(TOOL_LOG);
    return log != nullptr ? log : "";
}

std::string ScratchDir()
{
    const char *dir = getenv(TOOL_SCRATCH);
    return dir != nullptr ? dir : "";
}

std::string OriginalPropertyStore()
{
    const char *store = getenv(TOOL_STORE);
    return store != nullptr ? store : "";
}

UnusedStore UnusedPropertyStore()
{
    const char *problem = getenv(TOOL_STORE_UNUSED);
    const char *file = getenv(TOOL_STORE_UNUSED_FILE);
    return UnusedStore {file != nullptr ? file : "", problem != nullptr ? problem : ""};
}

bool OwnsScratch()
{
    const char *owner = getenv(TOOL_OWNER);
    return owner != nullptr && std::to_string(getpid()) == owner && !ScratchDir().empty();
}

void RemoveScratch()
{
    if (OwnsScratch()) {
        RemoveTree(ScratchDir());
    }
}

const char *SelfPath()
{
    // Filled before this program's own initializers run, so it needs none.
    static char path[PATH_MAX];
    if (path[0] == '\0') {
        const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        if (length <= 0) {
            return "/proc/self/exe";
        }
        path[length] = '\0';
    }
    return path;
}

} // namespace qvtool
