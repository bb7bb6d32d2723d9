/*
 * Checks qvtool's small rule functions against tables of inputs and expected answers, and one
 * chained JSON document against its exact text. In the table tests each row carries its own source
 * line, which SCOPED_TRACE adds to a failure so that the row can be found from inside a shared
 * loop. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "tools/quorvantis/json_writer.h"
#include "tools/quorvantis/row_values.h"

namespace {

struct ValueCase {
    int line;
    const char *value;
    bool expected;
};

// A step of ".." counts as leaving even where it would only lead back to the root, as in "eu/..".
// Absolute paths and control bytes such as a newline or 0x7F count too, while an empty path stays
// inside.
TEST(CheckRules, ExtraPathsThatLeaveTheParameterRoot)
{
    const ValueCase cases[] = {
        {__LINE__, "uk", false},
        {__LINE__, "eu/fr", false},
        {__LINE__, "", false},
        {__LINE__, "a..b", false}, // a name, not a step up
        {__LINE__, "..", true},
        {__LINE__, "../../../../etc", true},
        {__LINE__, "eu/../..", true},
        {__LINE__, "eu/..", true},
        {__LINE__, "/etc", true},
        {__LINE__, "uk\n", true},
        {__LINE__, "u\x7Fk", true},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(qvtool::LeavesParamRoot(c.value), c.expected);
    }
}

// The length goes with the kind of character: two capitals or three digits. So "419" passes while
// "41" and "GBR" fail, and lower case is not folded.
TEST(CheckRules, CountriesALocaleYields)
{
    const ValueCase cases[] = {
        {__LINE__, "GB", true}, {__LINE__, "419", true}, {__LINE__, "gb", false}, {__LINE__, "Gb", false},
        {__LINE__, "GBR", false}, {__LINE__, "G", false}, {__LINE__, "", false}, {__LINE__, "Hans", false},
        {__LINE__, "41", false},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(qvtool::IsLocaleCountry(c.value), c.expected);
    }
}

// The whole string is compared, so "BALL" and "al" do not match, and the correctly written "all"
// is not miscased.
TEST(CheckRules, MiscasedWildcards)
{
    for (const char *miscased : {"ALL", "All", "aLl"}) {
        EXPECT_TRUE(qvtool::IsMiscasedWildcard(miscased)) << miscased;
    }
    for (const char *other : {"all", "al", "BALL", "8563", ""}) {
        EXPECT_FALSE(qvtool::IsMiscasedWildcard(other)) << other;
    }
}

TEST(CheckRules, JsonStringsAlwaysParse)
{
    const struct {
        int line;
        // A std::string with an explicit length keeps the bytes after an embedded NUL; a plain C
        // string would end at "a".
        std::string text;
        const char *quoted;
    } cases[] = {
        {__LINE__, "plain", "\"plain\""},
        {__LINE__, "a\"b\\c", "\"a\\\"b\\\\c\""},
        {__LINE__, "\n\t\x01\x7F", "\"\\n\\t\\u0001\\u007f\""},
        {__LINE__, "caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {__LINE__, "\xFF", "\"\\ufffd\""},             // never UTF-8
        {__LINE__, "\xC3", "\"\\ufffd\""},             // cut short
        {__LINE__, "\xC0\xAF", "\"\\ufffd\\ufffd\""},  // overlong
        {__LINE__, "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""}, // a surrogate
        {__LINE__, std::string("a\0b", 3), "\"a\\u0000b\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(qvtool::JsonQuoted(c.text), c.quoted);
    }
}

TEST(CheckRules, JsonWriterPlacesCommasAndNesting)
{
    qvtool::JsonWriter json;
    json.BeginObject().Key("a").Int(1).Key("b").BeginArray();
    json.BeginObject().Key("c").Null().EndObject().String("d").BeginArray().EndArray();
    json.EndArray().Key("e").BeginObject().EndObject().EndObject();
    EXPECT_EQ(json.Text(), "{\"a\": 1, \"b\": [{\"c\": null}, \"d\", []], \"e\": {}}");
}

} // namespace
