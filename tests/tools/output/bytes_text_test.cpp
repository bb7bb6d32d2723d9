// Bytes of no assumed encoding as visible text.
#include <gtest/gtest.h>

#include "tools/quorvantis/output/bytes_text.h"

namespace {

TEST(VisibleText, EscapesControlsAndBytesThatAreNotUtf8)
{
    const struct {
        int line;
        std::string text;
        bool newlineAsHex;
        std::string shown;
    } cases[] = {
        {__LINE__, "V1.0.3\n", false, "V1.0.3\\n"},
        {__LINE__, "a\nb", true, "a\\x0Ab"},
        {__LINE__, std::string("\0\x1b\x7f", 3), false, "\\x00\\x1B\\x7F"},
        {__LINE__, "caf\xc3\xa9 \xf0\x9f\x8e\xb5", false, "caf\xc3\xa9 \xf0\x9f\x8e\xb5"},
        // A lone 8-bit CSI, a stray continuation, an overlong form, a cut
        // sequence, a surrogate.
        {__LINE__, "\x9b" "31m", false, "\\x9B" "31m"},
        {__LINE__, "\x80", false, "\\x80"},
        {__LINE__, "\xc0\xaf", false, "\\xC0\\xAF"},
        {__LINE__, "x\xe2\x82", false, "x\\xE2\\x82"},
        {__LINE__, "\xed\xa0\x80", false, "\\xED\\xA0\\x80"},
        {__LINE__, "\xff\xc3\xbf", false, "\\xFF\xc3\xbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(qvtool::VisibleText(c.text, c.newlineAsHex), c.shown);
    }
}

} // namespace
