/*
 * Exercises StrParams, a wrapper that either owns one StrParms set or holds none, from
 * construction through access and hand-over to dumping. ExpectEmptyWrapper states once how a
 * wrapper without a set answers, and one test reaches that state by three routes. Getters leave
 * their output argument alone when they fail, which the tests show by presetting it with a
 * recognisable value. Where ownership moves out of a wrapper, the test either destroys the set
 * itself or gives it to a second wrapper, so it is freed once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "common/cust_log.h"
#include "common/str_params.h"
#include "str_parms.h"
#include "tests/support/log_capture.h"

namespace {

using testing::MatchesRegex;

// Every way of ending up without a set answers alike.
void ExpectEmptyWrapper(StrParams &params)
{
    EXPECT_EQ(params.GetCptr(), nullptr);
    EXPECT_FALSE(params.Has("a"));
    EXPECT_EQ(params.Add("a", "1"), -1);
    EXPECT_EQ(params.Add("a", 1), -1);
    // These start values differ from what a getter that clears its output would leave, namely an
    // empty text, 0 or false.
    std::string text = "kept";
    int number = 7;
    bool flag = true;
    EXPECT_EQ(params.Get("a", text), -1);
    EXPECT_EQ(params.Get("a", number), -1);
    EXPECT_EQ(params.Get("a", flag), -1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(flag);
    EXPECT_EQ(params.ToStr(), "");
    // There is no result to look at: the call only has to return without using the null set.
    params.Del("a");

    CustLog::SetDebug(false); // logged whatever the switch says
    qvtest::LogCapture log;
    params.Print("tag");
    ASSERT_EQ(log.Messages().size(), 1U);
    EXPECT_THAT(log.Messages()[0], MatchesRegex("StrParams::Print:[0-9]+: parms is nullptr"));
    // The E is the error level. It shows only in Lines(), because the text from Messages() starts
    // at the method name.
    EXPECT_THAT(log.Lines()[0], testing::HasSubstr(" E 0xD002562 "));
}

TEST(StrParams, WithoutASetEveryOperationFailsQuietly)
{
    {
        SCOPED_TRACE("default");
        StrParams params;
        ExpectEmptyWrapper(params);
    }
    {
        SCOPED_TRACE("adopted null");
        // The cast picks the pointer constructor, so the wrapper adopts a null set and parses no
        // text.
        StrParams params(static_cast<StrParms *>(nullptr));
        ExpectEmptyWrapper(params);
    }
    {
        SCOPED_TRACE("handed out");
        StrParams params("a=1");
        // ToCptr gives the set away and leaves the wrapper empty. From then on the caller has to
        // destroy the set, or it leaks.
        StrParmsDestroy(params.ToCptr());
        ExpectEmptyWrapper(params);
    }
}

TEST(StrParams, RefusedTextLeavesNoSetAndLogsOnce)
{
    qvtest::LogCapture log;
    // The second pair has no key, and that refuses the whole text: the valid a=1 before it is not
    // kept.
    StrParams params("a=1;=2");
    EXPECT_EQ(params.GetCptr(), nullptr);
    ASSERT_EQ(log.Messages().size(), 1U);
    EXPECT_THAT(log.Messages()[0], MatchesRegex("StrParams::StrParams:[0-9]+: str_parms_create_str fail"));
    EXPECT_THAT(log.Lines()[0], testing::HasSubstr(" E 0xD002562 "));
}

TEST(StrParams, ToCptrHandsOwnershipOverAndGetCptrDoesNot)
{
    StrParms *set = nullptr;
    {
        StrParams params("a=1");
        set = params.GetCptr();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(params.GetCptr(), set); // still held
        EXPECT_EQ(params.ToCptr(), set);
        // After the hand-over the wrapper holds nothing, so its destructor at the end of this
        // scope has no set to destroy.
        EXPECT_EQ(params.GetCptr(), nullptr);
    }
    // The wrapper is gone, the set is not (the sanitizer build sees any use after free).
    EXPECT_EQ(StrParmsHasKey(set, "a"), 1);
    {
        StrParams adopted(set); // and back: this wrapper destroys it
        EXPECT_TRUE(adopted.Has("a"));
    }
}

TEST(StrParams, AddDelHasAndToStrGoThroughTheSet)
{
    StrParams params("b=2");
    EXPECT_EQ(params.Add("a", "text"), 0);
    EXPECT_EQ(params.Add("n", -5), 0);
    EXPECT_EQ(params.Add("bad;key", "x"), -EINVAL); // the platform's result, unchanged
    // The text lists the keys in ascending order, not in the order they were added: b was there
    // first, yet a comes out ahead of it. The refused key has left no trace.
    EXPECT_EQ(params.ToStr(), "a=text;b=2;n=-5");
    EXPECT_TRUE(params.Has("b"));
    params.Del("b");
    // Deleting an absent key changes nothing, as the text below confirms.
    params.Del("missing");
    EXPECT_FALSE(params.Has("b"));
    EXPECT_EQ(params.ToStr(), "a=text;n=-5");
}

TEST(StrParams, StringGetHandsBackAtMost255Bytes)
{
    const std::string longValue(300, 'v');
    // The lengths stand at the limit, one past it and far past it. The result is the stored
    // length, not the copied one: 256 stored bytes return 256 but hand back 255. A caller notices
    // a cut value by comparing the result with the size it received.
    StrParams params("exact=" + std::string(255, 'e') + ";over=" + std::string(256, 'o') + ";long=" + longValue);
    std::string value;
    EXPECT_EQ(params.Get("exact", value), 255);
    EXPECT_EQ(value, std::string(255, 'e'));
    EXPECT_EQ(params.Get("over", value), 256);
    EXPECT_EQ(value, std::string(255, 'o'));
    EXPECT_EQ(params.Get("long", value), 300);
    EXPECT_EQ(value, longValue.substr(0, 255));

    value = "untouched";
    EXPECT_EQ(params.Get("missing", value), -ENOENT);
    EXPECT_EQ(value, "untouched");
}

struct BoolCase {
    int line;
    const char *stored;
    bool expected;
};

TEST(StrParams, BoolGetAcceptsExactlyTrue)
{
    const BoolCase cases[] = {
        {__LINE__, "true", true},   {__LINE__, "True", false}, {__LINE__, "TRUE", false},
        {__LINE__, "1", false},     {__LINE__, "", false},     {__LINE__, "true ", false},
        {__LINE__, "truex", false}, {__LINE__, "false", false},
    };
    for (const BoolCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": \"" << c.stored << "\"");
        StrParams params(std::string("k=") + c.stored);
        // Starting from both false and true shows that the getter assigns its output whenever the
        // key exists: "True" has to turn a true into false, not just leave a false alone.
        for (bool before : {false, true}) {
            bool value = before;
            // Any result from 0 up is a success, so the row with an empty stored value passes here
            // too.
            EXPECT_GE(params.Get("k", value), 0);
            EXPECT_EQ(value, c.expected);
        }
    }
    StrParams params("k=true");
    // For a missing key the rule is reversed: neither start value may change.
    for (bool before : {false, true}) {
        bool value = before;
        EXPECT_LT(params.Get("missing", value), 0);
        EXPECT_EQ(value, before);
    }
}

TEST(StrParams, IntGetPassesThePlatformResultOn)
{
    StrParams params("n=-42;x=4x");
    int value = 1;
    EXPECT_EQ(params.Get("n", value), 0);
    EXPECT_EQ(value, -42);
    // "4x" begins with a digit but is not a number as a whole, so it is refused, and value keeps
    // the -42 read before it.
    EXPECT_EQ(params.Get("x", value), -EINVAL);
    EXPECT_EQ(params.Get("missing", value), -ENOENT);
    EXPECT_EQ(value, -42);
}

TEST(StrParams, PrintDumpsOnlyWhileDebugging)
{
    StrParams params("b=2;a=1");
    {
        CustLog::SetDebug(false);
        qvtest::LogCapture quiet;
        params.Print("tag");
        EXPECT_TRUE(quiet.Lines().empty());
    }
    CustLog::SetDebug(true);
    qvtest::LogCapture log;
    params.Print("route");
    CustLog::SetDebug(false);
    const std::vector<std::string> lines = log.Lines();
    // One header from the wrapper, one count line from the platform's dump and one line for each
    // of the two pairs make four.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_THAT(lines[0], MatchesRegex(".* I 0xD002562 Quorvantis: StrParams::Print:[0-9]+: route: StrParams"));
    // The dump is written by the platform under its own domain and tag, so a filter on the
    // wrapper's domain would show the header alone. Its pairs come in key order, a before b,
    // although the text gave b first.
    EXPECT_THAT(lines[1], testing::EndsWith(" I 0xD002500 osalbase: StrParmsDump: count=2"));
    EXPECT_THAT(lines[2], testing::EndsWith(" osalbase: StrParmsDump: a=1"));
    EXPECT_THAT(lines[3], testing::EndsWith(" osalbase: StrParmsDump: b=2"));
}

} // namespace
