#ifndef QUORVANTIS_TESTS_SUPPORT_LOADER_CALLS_H
#define QUORVANTIS_TESTS_SUPPORT_LOADER_CALLS_H

#include <string>

// The dlopen and dlclose calls of the code linked into this program, counted
// by the file name it opened. A program links qvtest_loader_calls to have them
// counted. What the library owes is that each successful open is paired with
// exactly one close; whether the C library then unloads the object is its
// own affair (musl never does).
namespace qvtest {

struct LoaderCalls {
    int opens = 0;       // calls that returned a handle
    int failedOpens = 0; // calls that returned none
    int closes = 0;      // dlclose of a handle those opens returned
    int Held() const { return opens - closes; }
};

LoaderCalls LoaderCallsFor(const std::string &name);
void ResetLoaderCalls();

} // namespace qvtest

#endif
