#include "tools/quorvantis/output/json_writer.h"

#include <cstdio>

#include "tools/quorvantis/output/utf8_text.h"

namespace qvtool {
std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0) {
            out.append(text, i, length);
            i += length - 1;
        } else {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        }
    }
    return out + "\"";
}

namespace {

std::string HexBytes(const std::string &bytes)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (unsigned char c : bytes) {
        hex += DIGITS[c >> 4];
        hex += DIGITS[c & 0xF];
    }
    return hex;
}

} // namespace

void JsonWriter::NewLine()
{
    text_ += '\n';
    text_.append(2 * hasItems_.size(), ' ');
}

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back()) {
            text_ += ',';
        }
        hasItems_.back() = true;
        NewLine();
    }
}

void JsonWriter::Close(char bracket)
{
    const bool hadItems = hasItems_.back();
    hasItems_.pop_back();
    if (hadItems) {
        NewLine();
    }
    text_ += bracket;
    if (hasItems_.empty()) {
        text_ += '\n';
    }
}

void JsonWriter::BeginObject()
{
    BeforeValue();
    text_ += '{';
    hasItems_.push_back(false);
}

void JsonWriter::EndObject()
{
    Close('}');
}

void JsonWriter::BeginArray()
{
    BeforeValue();
    text_ += '[';
    hasItems_.push_back(false);
}

void JsonWriter::EndArray()
{
    Close(']');
}

void JsonWriter::Key(const std::string &key)
{
    BeforeValue();
    text_ += JsonString(key) + ": ";
    afterKey_ = true;
    lastKey_ = key;
}

void JsonWriter::String(const std::string &value)
{
    const bool keyed = afterKey_;
    BeforeValue();
    text_ += JsonString(value);
    // The string stands for bytes it cannot hold exactly (a lone 0xFF and a
    // valid "\u00ff" read alike), so the exact bytes follow under a key of
    // their own, for a consumer that must open the file they name.
    if (keyed && !IsValidUtf8(value)) {
        Key(lastKey_ + "_bytes");
        afterKey_ = false;
        text_ += '"' + HexBytes(value) + '"';
    }
}

void JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
}

void JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Number(long long value)
{
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::LineNumber(long long line)
{
    if (line > 0) {
        Number(line);
    } else {
        Null();
    }
}

} // namespace qvtool
