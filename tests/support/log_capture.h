#ifndef QUORVANTIS_TESTS_SUPPORT_LOG_CAPTURE_H
#define QUORVANTIS_TESTS_SUPPORT_LOG_CAPTURE_H

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qvtest {

// Sends the library's log lines to a private file for the life of the object.
class LogCapture {
public:
    LogCapture();
    // The message part of every line so far: "Func:line: text".
    std::vector<std::string> Messages() const;
    // The whole lines so far.
    std::vector<std::string> Lines() const;
    // True when some message contains text.
    bool Contains(const std::string &text) const;
    // True when some message of the level ('I', 'W' or 'E') contains text.
    bool ContainsAt(char level, const std::string &text) const;

private:
    TempDir dir_;
    std::string file_;
    ScopedEnv env_;
};

} // namespace qvtest

#endif
