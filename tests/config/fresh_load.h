#ifndef QUORVANTIS_TESTS_CONFIG_FRESH_LOAD_H
#define QUORVANTIS_TESTS_CONFIG_FRESH_LOAD_H

#include <functional>
#include <string>

namespace qvtest {

// What a child process that loaded libQuorvantis.so reported back.
struct FreshLoadResult {
    bool exitedCleanly = false; // loaded, ran, unloaded and exited with 0
    std::string output;         // what the body returned
};

// Forks a child that loads libQuorvantis.so afresh under the current
// environment (so its load-time step runs there), calls body with the loader
// handle, unloads the library and exits. The calling process never loads it.
// A watchdog of some seconds ends a child that hangs, so that a load that
// blocks fails its test instead of stalling the run.
FreshLoadResult InFreshLoad(const std::function<std::string(void *library)> &body, unsigned watchdogSeconds = 0);

// The library's exported C function name, looked up in handle.
template <typename Fn>
Fn Symbol(void *library, const char *name);

} // namespace qvtest

#include <dlfcn.h>

template <typename Fn>
Fn qvtest::Symbol(void *library, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(library, name));
}

#endif
