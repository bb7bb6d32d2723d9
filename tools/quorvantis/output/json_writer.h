#ifndef QUORVANTIS_TOOLS_JSON_WRITER_H
#define QUORVANTIS_TOOLS_JSON_WRITER_H

#include <string>
#include <vector>

namespace qvtool {

// A JSON string literal, quotes included. Texts are bytes of no assumed
// encoding: valid UTF-8 passes through, control characters and any byte
// that is not part of valid UTF-8 are written as \u00XX.
std::string JsonString(const std::string &text);

// Writes one JSON value, indented by two blanks a level, into text. Keys and
// values are given in order; the writer places commas and line breaks. A
// string value of a key that is not valid UTF-8 is followed by the key with
// "_bytes" appended, whose value is the string's exact bytes in lower-case
// hex: {"name": "\u00ff", "name_bytes": "ff"}.
class JsonWriter {
public:
    explicit JsonWriter(std::string &text) : text_(text) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(const std::string &key);

    void String(const std::string &value);
    void Null();
    void Bool(bool value);
    void Number(long long value);
    // A line of a file, counted from 1; null where it is not known (0).
    void LineNumber(long long line);

private:
    void BeforeValue();
    void Close(char bracket);
    void NewLine();

    std::string &text_;
    std::vector<bool> hasItems_; // per open container
    bool afterKey_ = false;
    std::string lastKey_;
};

} // namespace qvtool

#endif
