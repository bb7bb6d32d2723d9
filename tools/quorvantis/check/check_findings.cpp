/*
 * Collects what the checks find and renders it as text or JSON. Error and Warning append to one
 * list, which keeps the order of the calls, and both counts are worked out from that list on each
 * call, so they cannot drift from it. Text passes names and messages through Visible, while Json
 * hands them to the writer as they are.
 */
#include "tools/quorvantis/check/check_findings.h"

#include "tools/quorvantis/output/bytes_text.h"
#include "tools/quorvantis/output/json_writer.h"

namespace qvtool {

void Findings::Error(const std::string &kind, const std::string &file, int line, const std::string &message)
{
    all_.push_back({true, kind, file, line, message});
}

void Findings::Warning(const std::string &kind, const std::string &file, int line, const std::string &message)
{
    all_.push_back({false, kind, file, line, message});
}

int Findings::Errors() const
{
    int errors = 0;
    for (const Finding &finding : all_) {
        errors += finding.isError ? 1 : 0;
    }
    return errors;
}

int Findings::Warnings() const
{
    // Whatever is not an error is a warning: 5 findings with 2 errors leave 3.
    return static_cast<int>(all_.size()) - Errors();
}

std::string Findings::Text() const
{
    std::string text;
    for (const Finding &finding : all_) {
        // A line of 0 means unknown and is left out along with its colon. Escaping keeps a newline
        // in a file name or message from splitting a finding over two lines.
        text += std::string(finding.isError ? "error " : "warning ") + finding.kind + " " + Visible(finding.file) +
            (finding.line > 0 ? ":" + std::to_string(finding.line) : "") + ": " + Visible(finding.message) + "\n";
    }
    return text;
}

std::string Findings::Json(const std::string &image) const
{
    std::string text;
    // The writer puts its output into text, which must therefore be declared before it.
    JsonWriter json(text);
    json.BeginObject();
    json.Key("image");
    json.String(image);
    json.Key("errors");
    json.Number(Errors());
    json.Key("warnings");
    json.Number(Warnings());
    json.Key("findings");
    json.BeginArray();
    for (const Finding &finding : all_) {
        json.BeginObject();
        json.Key("severity");
        json.String(finding.isError ? "error" : "warning");
        json.Key("kind");
        json.String(finding.kind);
        json.Key("file");
        json.String(finding.file);
        json.Key("line");
        json.LineNumber(finding.line);
        json.Key("message");
        json.String(finding.message);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return text;
}

std::string Visible(const std::string &value)
{
    return VisibleText(value, true);
}

std::string Quoted(const std::string &value)
{
    return "\"" + Visible(value) + "\"";
}

} // namespace qvtool
