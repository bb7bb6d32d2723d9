#include "tools/quorvantis/json_writer.h"

#include <cstdio>

namespace qvtool {
namespace {

// Length of the valid UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8Length(const std::string &text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    unsigned code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= min && code <= 0x10FFFF && !surrogate ? length : 0;
}

} // namespace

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
        } else if (const size_t length = c >= 0x80 ? Utf8Length(text, i) : 0) {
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
}

void JsonWriter::String(const std::string &value)
{
    BeforeValue();
    text_ += JsonString(value);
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

} // namespace qvtool
