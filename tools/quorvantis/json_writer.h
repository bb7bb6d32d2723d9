#ifndef QUORVANTIS_TOOLS_JSON_WRITER_H
#define QUORVANTIS_TOOLS_JSON_WRITER_H

#include <string>
#include <vector>

namespace qvtool {

// text as a JSON string literal, quotes included. Control characters are
// escaped; bytes that are not UTF-8 become U+FFFD, so the output always parses.
std::string JsonQuoted(const std::string &text);

// Writes one JSON value into a string; commas and nesting are the writer's
// business. Each value call after Key is that member's value.
class JsonWriter {
public:
    JsonWriter &BeginObject();
    JsonWriter &EndObject();
    JsonWriter &BeginArray();
    JsonWriter &EndArray();
    JsonWriter &Key(const std::string &name);
    JsonWriter &String(const std::string &value);
    JsonWriter &Int(long long value);
    JsonWriter &Null();

    const std::string &Text() const { return text_; }

private:
    void BeforeValue();

    std::string text_;
    std::vector<bool> hasMembers_; // one per open object or array
    bool afterKey_ = false;
};

} // namespace qvtool

#endif
