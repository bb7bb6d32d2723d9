/*
 * Starts another process of this same program with a prepared argument list and environment, its
 * output streams sent to files. InheritedEnvironment supplies the part of the current environment
 * that may be passed on; the caller joins it with its own entries and hands the whole to
 * SpawnTool. SpawnTool works on its own copies of the strings, which have to live until
 * posix_spawn returns.
 */
#include "tools/quorvantis/variants/tool_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/quorvantis/variants/environment.h"
#include "tools/quorvantis/variants/run_lifetime.h"

namespace qvtool {
namespace {

const char *const REPLACED[] = {"QUORVANTIS_PROPERTIES", "QUORVANTIS_OEMINFO", "QUORVANTIS_OVERLAY",
                                "QUORVANTIS_LOG", "QUORVANTIS_TOOL_LOG", "QUORVANTIS_TOOL_OWNER",
                                "QUORVANTIS_TOOL_PARENT", "QUORVANTIS_TOOL_STORE_UNUSED",
                                "QUORVANTIS_TOOL_STORE_UNUSED_FILE", "QUORVANTIS_ROOT"};

bool IsReplaced(const char *entry)
{
    for (const char *name : REPLACED) {
        const size_t length = strlen(name);
        // The test for '=' makes the whole name match: an entry QUORVANTIS_LOGS=1 shares only the
        // prefix QUORVANTIS_LOG and is kept.
        if (strncmp(entry, name, length) == 0 && entry[length] == '=') {
            return true;
        }
    }
    return false;
}

// The pointers lead into the strings themselves, so the vector must not change while they are in
// use. The closing null is the end mark that argv and envp need.
std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &string : strings) {
        pointers.push_back(&string[0]);
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> InheritedEnvironment()
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        if (!IsReplaced(*entry)) {
            env.push_back(*entry);
        }
    }
    return env;
}

bool SpawnTool(std::vector<std::string> args, std::vector<std::string> env, const std::string &out,
               const std::string &err, pid_t &pid)
{
    args.insert(args.begin(), SelfPath());
    std::vector<char *> argv = Pointers(args);
    std::vector<char *> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    if (!ChildSpawnAttributes(attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    const int result = posix_spawn(&pid, SelfPath(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number rather than setting errno. The assignment comes after
    // the destroy calls so that they cannot overwrite it.
    errno = result;
    return result == 0;
}

} // namespace qvtool
