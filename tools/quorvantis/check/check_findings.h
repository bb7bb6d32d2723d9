#ifndef QUORVANTIS_TOOLS_CHECK_FINDINGS_H
#define QUORVANTIS_TOOLS_CHECK_FINDINGS_H

#include <string>
#include <vector>

namespace qvtool {

// What check reports: one finding per problem, at the device path to fix.
struct Finding {
    bool isError;        // else a warning
    std::string kind;    // a stable name, such as "row-shadowed"
    std::string file;    // device path
    int line;            // 0 when unknown
    std::string message;
};

class Findings {
public:
    void Error(const std::string &kind, const std::string &file, int line, const std::string &message);
    void Warning(const std::string &kind, const std::string &file, int line, const std::string &message);

    const std::vector<Finding> &All() const { return all_; }
    int Errors() const;
    int Warnings() const;

    // "SEVERITY KIND FILE[:LINE]: message", one line each: control
    // characters in a file name or message are written as \xNN.
    std::string Text() const;
    // {"image", "errors", "warnings", "findings": [...]} on one line.
    std::string Json(const std::string &image) const;

private:
    std::vector<Finding> all_;
};

// value with its control characters written as \xNN.
std::string Visible(const std::string &value);
// Visible(value) in double quotes, for values in messages.
std::string Quoted(const std::string &value);

} // namespace qvtool

#endif
