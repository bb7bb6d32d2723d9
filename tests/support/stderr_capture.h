#ifndef QUORVANTIS_TESTS_SUPPORT_STDERR_CAPTURE_H
#define QUORVANTIS_TESTS_SUPPORT_STDERR_CAPTURE_H

#include <functional>
#include <string>

namespace qvtest {

// Runs body with the process's standard error sent to a private file and
// returns what reached it meanwhile.
std::string StderrOf(const std::function<void()> &body);

} // namespace qvtest

#endif
