// HTML text of whatever an image holds, and the writer that only goes through it.
#include <gtest/gtest.h>

#include <string>

#include "tools/quorvantis/output/html_writer.h"

namespace {

using qvtool::HtmlText;

TEST(HtmlText, EscapesMarkupAndShowsBytesThatAreNoText)
{
    const struct {
        // Filled from __LINE__, so that a failure's trace points at the case and not at the shared
        // loop.
        int line;
        // A std::string rather than a char pointer, because one case holds a NUL: its length of 6
        // is given, or the text would end after the "a".
        std::string bytes;
        std::string html;
    } cases[] = {
        {__LINE__, "", ""},
        {__LINE__, "eu/audio_param.bin", "eu/audio_param.bin"},
        {__LINE__, "<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        {__LINE__, "a&b \"c\" 'd'", "a&amp;b &quot;c&quot; &#39;d&#39;"},
        {__LINE__, "&lt;", "&amp;lt;"},
        {__LINE__, "</script><script>", "&lt;/script&gt;&lt;script&gt;"},
        {__LINE__, "caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
        {__LINE__, "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {__LINE__, std::string("a\0b\n\x1b\x7f", 6), "a\\x00b\\x0A\\x1B\\x7F"},
        // No UTF-8: a stray continuation, an overlong "/", a cut sequence, a surrogate.
        {__LINE__, "\x80", "\\x80"},
        {__LINE__, "\xc0\xaf", "\\xC0\\xAF"},
        {__LINE__, "\xe2\x82", "\\xE2\\x82"},
        {__LINE__, "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        // Past U+10FFFF.
        {__LINE__, "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(HtmlText(c.bytes), c.html);
    }
}

TEST(HtmlWriter, WritesValuesOnlyThroughTheEscaping)
{
    std::string text;
    qvtool::HtmlWriter html(text);
    // Unescaped, the leading quote would close title and turn the rest into an onmouseover
    // attribute. The expected text also shows that attributes keep the order given.
    html.Open("td", {{"title", "\" onmouseover=\"alert(1)"}, {"class", "n"}});
    html.Text("<b>");
    html.Close("td");
    // Element does the work of Open, Text and Close in one call.
    html.Element("a", {{"href", "#row-1"}}, "row 1");
    EXPECT_EQ(text, "<td title=\"&quot; onmouseover=&quot;alert(1)\" class=\"n\">&lt;b&gt;</td>"
                    "<a href=\"#row-1\">row 1</a>");
}

} // namespace
