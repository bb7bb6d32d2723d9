#ifndef QUORVANTIS_TOOLS_HTML_WRITER_H
#define QUORVANTIS_TOOLS_HTML_WRITER_H

#include <initializer_list>
#include <string>

namespace qvtool {

// Bytes of no assumed encoding as HTML text, safe both as element content and
// as a quoted attribute value: valid UTF-8 passes through; control characters
// and bytes that are not part of valid UTF-8 are written as \xNN, as the text
// reports write them; & < > " ' become character references.
// "a<b>\x01" -> "a&lt;b&gt;\x01"
std::string HtmlText(const std::string &bytes);

// An attribute: its name is this program's own (a literal), its value any
// bytes, written through HtmlText.
struct HtmlAttribute {
    const char *name;
    std::string value;
};

// Writes HTML into text. Tags and attribute names are literals of this
// program and every value goes through HtmlText, so that data from an image
// can never open an element, an attribute or a script.
class HtmlWriter {
public:
    explicit HtmlWriter(std::string &text) : text_(text) {}

    void Open(const char *tag, std::initializer_list<HtmlAttribute> attributes = {});
    void Close(const char *tag);
    void Text(const std::string &bytes);
    // Open, Text, Close.
    void Element(const char *tag, std::initializer_list<HtmlAttribute> attributes, const std::string &bytes);
    void Element(const char *tag, const std::string &bytes) { Element(tag, {}, bytes); }
    // Fixed markup, style or script of this program; never data.
    void Markup(const char *literal);

private:
    std::string &text_;
};

} // namespace qvtool

#endif
