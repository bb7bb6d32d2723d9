/*
 * Builds JSON text piece by piece so that callers never place commas or quotes. Every value call
 * and Key go through BeforeValue, which decides from a stack of flags, one per open container, and
 * the mark left by Key whether a separator is due. Strings are escaped by JsonQuoted, which checks
 * multi-byte characters with Utf8SequenceAt. Calls must nest properly: each Begin needs its End,
 * and each Key one value.
 */
#include "tools/quorvantis/json_writer.h"

#include <cstdio>

namespace qvtool {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
size_t Utf8SequenceAt(const std::string &text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    // low and high bound the second byte only; later bytes are always held to 80..BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (size_t k = i + 2; k < i + length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string JsonQuoted(const std::string &text)
{
    std::string quoted = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = Utf8SequenceAt(text, i);
            quoted += length != 0 ? text.substr(i, length) : "\\ufffd";
            i += length != 0 ? length : 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
        ++i;
    }
    return quoted + "\"";
}

void JsonWriter::BeforeValue()
{
    // Key has already written any comma for this member, so its value only clears the mark.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMembers_.empty()) {
        if (hasMembers_.back()) {
            text_ += ", ";
        }
        hasMembers_.back() = true;
    }
}

JsonWriter &JsonWriter::BeginObject()
{
    BeforeValue();
    text_ += '{';
    // Pushed after BeforeValue, which has to flag the enclosing container and not this new one.
    hasMembers_.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::EndObject()
{
    // Needs a matching BeginObject, since the stack must not be empty here.
    hasMembers_.pop_back();
    text_ += '}';
    return *this;
}

JsonWriter &JsonWriter::BeginArray()
{
    BeforeValue();
    text_ += '[';
    hasMembers_.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::EndArray()
{
    hasMembers_.pop_back();
    text_ += ']';
    return *this;
}

JsonWriter &JsonWriter::Key(const std::string &name)
{
    BeforeValue();
    text_ += JsonQuoted(name) + ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter &JsonWriter::String(const std::string &value)
{
    BeforeValue();
    text_ += JsonQuoted(value);
    return *this;
}

JsonWriter &JsonWriter::Int(long long value)
{
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter &JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
    return *this;
}

} // namespace qvtool
