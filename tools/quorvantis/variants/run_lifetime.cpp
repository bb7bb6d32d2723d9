#include "tools/quorvantis/variants/run_lifetime.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/quorvantis/variants/scratch.h"

namespace qvtool {
namespace {

constexpr const char *TOOL_PARENT = "QUORVANTIS_TOOL_PARENT";
constexpr int GUARDED[] = {SIGINT, SIGTERM, SIGHUP};

// Shared with the guard's thread, which may still run while the process
// exits: nothing here is destroyed at exit.
struct RunState {
    std::mutex lock;
    std::vector<pid_t> children;
    bool ending = false;
    std::string scratch;
};

RunState &State()
{
    static RunState *state = new RunState;
    return *state;
}

sigset_t GuardedSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : GUARDED) {
        sigaddset(&set, sig);
    }
    return set;
}

void EndOnSignal()
{
    const sigset_t set = GuardedSet();
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    RunState &state = State();
    std::vector<pid_t> children;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        state.ending = true;
        children = state.children;
    }
    for (pid_t child : children) {
        kill(child, sig);
    }
    // The main thread may reap a child first; then this finds none.
    for (pid_t child : children) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    RemoveTree(state.scratch);
    // Dies of the signal, as the run would have without the guard.
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// A variant process dies with the run that started it: a parent killed
// outright (SIGKILL) cannot pass anything on. Checked before anything else
// of the program runs; a parent gone already ends the child here.
void DieWithParent(int, char **, char **envp)
{
    const size_t length = strlen(TOOL_PARENT);
    for (char **entry = envp; entry != nullptr && *entry != nullptr; ++entry) {
        if (strncmp(*entry, TOOL_PARENT, length) != 0 || (*entry)[length] != '=') {
            continue;
        }
        long parent = 0;
        for (const char *digit = *entry + length + 1; *digit >= '0' && *digit <= '9'; ++digit) {
            parent = parent * 10 + (*digit - '0');
        }
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != static_cast<pid_t>(parent)) {
            _exit(1);
        }
        return;
    }
}

__attribute__((section(".preinit_array"), used)) void (*const g_dieWithParent)(int, char **, char **) =
    DieWithParent;

} // namespace

std::string ParentEntry()
{
    return std::string(TOOL_PARENT) + "=" + std::to_string(getpid());
}

void HoldBackEndingSignals()
{
    const sigset_t set = GuardedSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseEndingSignals()
{
    const int saved = errno;
    const sigset_t set = GuardedSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    errno = saved;
}

void GuardScratchDir(const std::string &dir)
{
    State().scratch = dir;
    // Held back in every thread, the new one included, which takes them.
    const sigset_t set = GuardedSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(EndOnSignal).detach();
}

bool ChildSpawnAttributes(posix_spawnattr_t &attributes)
{
    if (posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults = GuardedSet();
    sigaddset(&defaults, SIGPIPE);
    if (posix_spawnattr_setsigmask(&attributes, &none) != 0 ||
        posix_spawnattr_setsigdefault(&attributes, &defaults) != 0 ||
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0) {
        posix_spawnattr_destroy(&attributes);
        return false;
    }
    return true;
}

bool StartChild(const std::function<bool(pid_t &)> &start, pid_t &pid)
{
    RunState &state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.ending) {
        errno = EINTR;
        return false;
    }
    if (!start(pid)) {
        return false;
    }
    state.children.push_back(pid);
    return true;
}

void RemoveChild(pid_t pid)
{
    RunState &state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.children.erase(std::remove(state.children.begin(), state.children.end(), pid), state.children.end());
}

void WaitWhileEnding()
{
    RunState &state = State();
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (!state.ending) {
            return;
        }
    }
    for (;;) {
        pause();
    }
}

} // namespace qvtool
