// JSON text: strings, and the writer's commas, indents and exact bytes.
#include <gtest/gtest.h>

#include "tools/quorvantis/output/json_writer.h"

namespace {

TEST(JsonString, EscapesWhatJsonCannotHoldAndKeepsUtf8)
{
    const struct {
        int line;
        std::string text;
        std::string json;
    } cases[] = {
        {__LINE__, "", "\"\""},
        {__LINE__, "a\"b\\c", "\"a\\\"b\\\\c\""},
        {__LINE__, "V1.0.3\n", "\"V1.0.3\\n\""},
        {__LINE__, std::string("\0\x1f\x7f", 3), "\"\\u0000\\u001f\\u007f\""},
        {__LINE__, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5\""},
        // Bytes that are no UTF-8: a stray continuation, an overlong form,
        // a cut sequence, a surrogate.
        {__LINE__, "\x80", "\"\\u0080\""},
        {__LINE__, "\xc0\xaf", "\"\\u00c0\\u00af\""},
        {__LINE__, "\xe2\x82", "\"\\u00e2\\u0082\""},
        {__LINE__, "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(qvtool::JsonString(c.text), c.json);
    }
}

TEST(JsonWriter, PlacesCommasAndIndents)
{
    std::string text;
    qvtool::JsonWriter json(text);
    json.BeginArray();
    json.BeginObject();
    json.Key("a");
    json.Null();
    json.Key("b");
    json.BeginArray();
    json.EndArray();
    json.Key("c");
    json.Bool(true);
    json.EndObject();
    json.Number(-3);
    json.LineNumber(7);
    json.LineNumber(0);
    json.EndArray();
    EXPECT_EQ(text, "[\n  {\n    \"a\": null,\n    \"b\": [],\n    \"c\": true\n  },\n  -3,\n  7,\n  null\n]\n");
}

// A string that cannot hold its bytes exactly carries them beside it: a
// lone 0xFF and a valid "\u00ff" give the same string.
TEST(JsonWriter, AddsTheExactBytesOfAStringThatIsNotUtf8)
{
    std::string text;
    qvtool::JsonWriter json(text);
    json.BeginObject();
    json.Key("name");
    json.String("a\xff");
    json.Key("path");
    json.String("\xc3\xbf");
    json.Key("files");
    json.BeginArray();
    json.String("\x9b");
    json.EndArray();
    json.EndObject();
    EXPECT_EQ(text, "{\n  \"name\": \"a\\u00ff\",\n  \"name_bytes\": \"61ff\",\n  \"path\": \"\xc3\xbf\",\n"
                    "  \"files\": [\n    \"\\u009b\"\n  ]\n}\n");
}

} // namespace
