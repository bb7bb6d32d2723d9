/*
 * Points QUORVANTIS_LOG at a file in a private directory and reads that file again on each query,
 * so lines added between two calls are seen.
 */
#include "tests/support/log_capture.h"

#include <sstream>

namespace qvtest {

// The initialisers depend on the declaration order: dir_, then file_, then env_.
LogCapture::LogCapture() : file_(dir_.path() + "/log"), env_("QUORVANTIS_LOG", file_) {}

std::vector<std::string> LogCapture::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileText(file_));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LogCapture::Messages() const
{
    // "date time pid L domain tag: message"
    std::vector<std::string> messages;
    for (const std::string &line : Lines()) {
        size_t tagEnd = line.find(": ");
        // The first ": " ends the tag, so "tag: Func:12: text" gives "Func:12: text".
        messages.push_back(tagEnd == std::string::npos ? line : line.substr(tagEnd + 2));
    }
    return messages;
}

bool LogCapture::Contains(const std::string &text) const
{
    for (const std::string &message : Messages()) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::ContainsAt(char level, const std::string &text) const
{
    // "date time pid L domain tag: message"
    const std::string levelField = std::string(" ") + level + " 0x";
    for (const std::string &line : Lines()) {
        size_t tagEnd = line.find(": ");
        if (tagEnd != std::string::npos && line.find(levelField) < tagEnd &&
            line.find(text, tagEnd + 2) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace qvtest
