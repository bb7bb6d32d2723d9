#include "tools/quorvantis/output/html_writer.h"

#include <cstdio>

namespace qvtool {
namespace {

// Length of the valid UTF-8 sequence at text[i], 0 when there is none:
// overlong forms, surrogates and values past U+10FFFF are not valid.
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

const char *Reference(unsigned char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

} // namespace

std::string HtmlText(const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (const char *reference = Reference(c)) {
            out += reference;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const size_t length = c >= 0x80 ? Utf8Length(bytes, i) : 0) {
            out.append(bytes, i, length);
            i += length - 1;
        } else {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

void HtmlWriter::Open(const char *tag, std::initializer_list<HtmlAttribute> attributes)
{
    text_ += '<';
    text_ += tag;
    for (const HtmlAttribute &attribute : attributes) {
        text_ += ' ';
        text_ += attribute.name;
        text_ += "=\"";
        text_ += HtmlText(attribute.value);
        text_ += '"';
    }
    text_ += '>';
}

void HtmlWriter::Close(const char *tag)
{
    text_ += "</";
    text_ += tag;
    text_ += '>';
}

void HtmlWriter::Text(const std::string &bytes)
{
    text_ += HtmlText(bytes);
}

void HtmlWriter::Element(const char *tag, std::initializer_list<HtmlAttribute> attributes, const std::string &bytes)
{
    Open(tag, attributes);
    Text(bytes);
    Close(tag);
}

void HtmlWriter::Markup(const char *literal)
{
    text_ += literal;
}

} // namespace qvtool
