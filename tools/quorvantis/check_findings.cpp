/*
 * Collects findings in the order they are reported and renders them as text lines or as one JSON
 * document. Error and Warning append to the same list and differ only in a flag, from which the
 * counts and both outputs are derived. Visible and Quoted make values from the image printable,
 * also for other code that builds messages.
 */
#include "tools/quorvantis/check_findings.h"

#include <cstdio>

#include "tools/quorvantis/json_writer.h"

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
    // Whatever is not an error is a warning, so the two counts add up to the list's size.
    return static_cast<int>(all_.size()) - Errors();
}

std::string Findings::Text() const
{
    std::string text;
    for (const Finding &finding : all_) {
        // Escaping keeps each finding on one line. Text already passed through Quoted is unchanged
        // by a second pass, since an escape holds only printable characters.
        text += std::string(finding.isError ? "error " : "warning ") + finding.kind + " " + Visible(finding.file) +
            (finding.line > 0 ? ":" + std::to_string(finding.line) : "") + ": " + Visible(finding.message) + "\n";
    }
    return text;
}

std::string Findings::Json(const std::string &image) const
{
    JsonWriter json;
    json.BeginObject().Key("image").String(image);
    json.Key("errors").Int(Errors()).Key("warnings").Int(Warnings());
    json.Key("findings").BeginArray();
    for (const Finding &finding : all_) {
        json.BeginObject();
        json.Key("severity").String(finding.isError ? "error" : "warning");
        json.Key("kind").String(finding.kind);
        json.Key("file").String(finding.file);
        json.Key("line");
        if (finding.line > 0) {
            json.Int(finding.line);
        } else {
            json.Null();
        }
        json.Key("message").String(finding.message);
        json.EndObject();
    }
    json.EndArray().EndObject();
    return json.Text() + "\n";
}

std::string Visible(const std::string &value)
{
    std::string shown;
    // As unsigned char, bytes from 0x80 up are not negative, so UTF-8 text passes through
    // unchanged.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            // A newline becomes \x0A: four characters and the terminator, which fit the buffer.
            snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::string Quoted(const std::string &value)
{
    return "\"" + Visible(value) + "\"";
}

} // namespace qvtool
