#include "tools/quorvantis/output/html_writer.h"

#include <cstdio>

#include "tools/quorvantis/output/utf8_text.h"

namespace qvtool {
namespace {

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
        } else if (const size_t length = Utf8SequenceLength(bytes, i)) {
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
