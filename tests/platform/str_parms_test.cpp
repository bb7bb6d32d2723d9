/*
 * Checks the text form of parameter sets, "key=value" pairs joined by ';', and the functions that
 * build, query and log them. A set is made by parsing and held in a smart pointer; small helpers
 * turn its contents into strings that can be compared. Tables fix the accepted grammar, and a
 * randomized test ties adding, rendering and parsing together. Error cases also check that the set
 * or the output variable keeps its old contents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <random>

#include "str_parms.h"
#include "tests/support/log_capture.h"

namespace {

// Lets Set release a set at the end of its scope, also when a fatal assertion leaves the test
// early. A unique_ptr skips its deleter for null, so a refused parse needs no special care.
struct SetDeleter {
    void operator()(StrParms *parms) const { StrParmsDestroy(parms); }
};
using Set = std::unique_ptr<StrParms, SetDeleter>;

Set Parse(const std::string &text)
{
    return Set(StrParmsCreateStr(text.c_str()));
}

// The rendered text belongs to the caller and is released with free, so it is copied first. A null
// result becomes "<null>", which has no '=' and so cannot be confused with a rendered pair.
std::string Render(const StrParms *parms)
{
    char *text = StrParmsToStr(parms);
    if (text == nullptr) {
        return "<null>";
    }
    std::string copy = text;
    std::free(text);
    return copy;
}

// A value of 64 bytes or more would come back cut; the tests here stay well below that. A negative
// result means the lookup failed, while an empty value gives an empty string.
std::string Value(const StrParms *parms, const char *key)
{
    char buffer[64];
    return StrParmsGetStr(parms, key, buffer, sizeof(buffer)) >= 0 ? buffer : "<missing>";
}

struct ParseCase {
    int line;
    const char *text;
    const char *rendered; // nullptr: refused
};

TEST(StrParmsText, ParsesPairsAndRendersThemSortedByKey)
{
    const ParseCase cases[] = {
        {__LINE__, "a=1;b=2", "a=1;b=2"},
        {__LINE__, "b=2;a=1", "a=1;b=2"},
        {__LINE__, "a=1;a=2", "a=2"}, // the later pair wins
        {__LINE__, "flag", "flag="},  // a bare key has an empty value
        {__LINE__, "flag=", "flag="},
        {__LINE__, "a==b=c", "a==b=c"}, // split at the first '='
        {__LINE__, ";;a=1;", "a=1"},    // empty pairs are skipped
        {__LINE__, "", ""},
        {__LINE__, ";", ""},
        {__LINE__, " a = 1 ", " a = 1 "}, // bytes as written, no blank trimmed
        {__LINE__, "B=1;a=2;\xc3\xa9=3", "B=1;a=2;\xc3\xa9=3"},
        // An empty key makes the whole text malformed.
        {__LINE__, "=x", nullptr},
        {__LINE__, "=", nullptr},
        {__LINE__, "a=1;=2", nullptr},
        {__LINE__, "a=1;;=;b", nullptr},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": \"" << c.text << "\"");
        const Set parms = Parse(c.text);
        if (c.rendered == nullptr) {
            EXPECT_EQ(parms, nullptr);
            continue;
        }
        ASSERT_NE(parms, nullptr);
        EXPECT_EQ(Render(parms.get()), c.rendered);
    }
    // A null text is refused, unlike the empty text in the table, which gives an empty set.
    EXPECT_EQ(StrParmsCreateStr(nullptr), nullptr);
    EXPECT_EQ(StrParmsToStr(nullptr), nullptr);
}

TEST(StrParmsText, KeysAndValuesReadBackAsParsed)
{
    // Blanks belong to the key, so "a" and " a " are two entries and neither replaces the other. A
    // bare "flag" reads as an empty value, and StrParmsHasKey confirms that it is present.
    const Set parms = Parse("a=1;flag; a = 2 ;u==x");
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(Value(parms.get(), "a"), "1");
    EXPECT_EQ(Value(parms.get(), "flag"), "");
    EXPECT_EQ(Value(parms.get(), " a "), " 2 ");
    EXPECT_EQ(Value(parms.get(), "u"), "=x");
    EXPECT_EQ(StrParmsHasKey(parms.get(), "flag"), 1);
    EXPECT_EQ(StrParmsHasKey(parms.get(), "A"), 0);
    EXPECT_EQ(StrParmsHasKey(nullptr, "a"), 0);
}

// Random sets built through the add functions render to a text that parses
// back to the same set, rendered the same way.
TEST(StrParmsText, RenderParsesBackToTheSameSet)
{
    // A fixed seed gives the same sets on each run, so a reported round can be repeated.
    std::mt19937 random(1234);
    // Leaves out '=' and ';', which a key may not contain. Values may contain '=' because parsing
    // splits at the first one. Bytes are drawn singly, so the two bytes of a multibyte character
    // can also appear apart.
    const std::string keyBytes = "abcXYZ09_. -\t\x01\x7f\xc3\xa9,:";
    const std::string valueBytes = keyBytes + "=";
    auto pick = [&random](const std::string &bytes, size_t most) {
        // The length runs from 0 to most, both included.
        std::string text(random() % (most + 1), ' ');
        for (char &c : text) {
            c = bytes[random() % bytes.size()];
        }
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        const Set built = Parse("");
        std::vector<std::pair<std::string, std::string>> added;
        for (int pair = 0, pairs = static_cast<int>(random() % 6); pair < pairs; ++pair) {
            std::string key = pick(keyBytes, 4);
            // An empty key would be refused by the add below, so it is replaced; empty values stay
            // in.
            if (key.empty()) {
                key = "k";
            }
            const std::string value = pick(valueBytes, 5);
            ASSERT_EQ(StrParmsAddStr(built.get(), key.c_str(), value.c_str()), 0);
            added.emplace_back(key, value);
        }
        const std::string text = Render(built.get());
        SCOPED_TRACE(testing::Message() << "round " << round << ": \"" << text << "\"");
        const Set again = Parse(text);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Render(again.get()), text);
        // The two sets are compared with each other and not with the recorded value: the same key
        // may be drawn twice, and then the earlier value has been replaced.
        for (const auto &pair : added) {
            EXPECT_EQ(Value(again.get(), pair.first.c_str()), Value(built.get(), pair.first.c_str()));
        }
    }
}

TEST(StrParmsAdd, RefusesWhatWouldNotParseBack)
{
    const Set parms = Parse("a=1");
    EXPECT_EQ(StrParmsAddStr(parms.get(), "", "x"), -EINVAL);
    EXPECT_EQ(StrParmsAddStr(parms.get(), "k=v", "x"), -EINVAL);
    EXPECT_EQ(StrParmsAddStr(parms.get(), "k;v", "x"), -EINVAL);
    EXPECT_EQ(StrParmsAddStr(parms.get(), "k", "x;y"), -EINVAL);
    EXPECT_EQ(StrParmsAddStr(parms.get(), nullptr, "x"), -EINVAL);
    EXPECT_EQ(StrParmsAddStr(parms.get(), "k", nullptr), -EINVAL);
    EXPECT_EQ(StrParmsAddStr(nullptr, "k", "x"), -EINVAL);
    EXPECT_EQ(StrParmsAddInt(parms.get(), "", 1), -EINVAL);
    // None of the refused calls changed the set, not even those where just the value was bad.
    EXPECT_EQ(Render(parms.get()), "a=1");

    // The '=' is harmless in a value: "a=v=w" splits at the first one into "a" and "v=w". A ';'
    // would start a new pair, hence the refusal above.
    EXPECT_EQ(StrParmsAddStr(parms.get(), "a", "v=w"), 0); // replaces
    EXPECT_EQ(StrParmsAddInt(parms.get(), "n", INT_MIN), 0);
    EXPECT_EQ(Render(parms.get()), "a=v=w;n=-2147483648");
    StrParmsDel(parms.get(), "a");
    // Deleting an absent key, or from a null set, does nothing.
    StrParmsDel(parms.get(), "missing");
    StrParmsDel(nullptr, "a");
    EXPECT_EQ(Render(parms.get()), "n=-2147483648");
}

TEST(StrParmsGet, StringIsCutToTheBufferAndReportsItsLength)
{
    const Set parms = Parse("k=abcdef;e=");
    char buffer[8] = "xxxxxxx";
    // A size of 4 leaves room for three characters and the terminator. The result is the full
    // length, 6, so a caller detects a cut when the result is not less than the size.
    EXPECT_EQ(StrParmsGetStr(parms.get(), "k", buffer, 4), 6);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x'); // nothing past the given length
    // Seven bytes are exactly enough for six characters and the terminator.
    EXPECT_EQ(StrParmsGetStr(parms.get(), "k", buffer, 7), 6);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(StrParmsGetStr(parms.get(), "e", buffer, 1), 0);
    EXPECT_STREQ(buffer, "");

    // An absent key has an error of its own, distinct from the one for unusable arguments. A size
    // of 0 is refused because not even the terminator fits.
    EXPECT_EQ(StrParmsGetStr(parms.get(), "missing", buffer, 8), -ENOENT);
    EXPECT_EQ(StrParmsGetStr(parms.get(), "k", buffer, 0), -EINVAL);
    EXPECT_EQ(StrParmsGetStr(parms.get(), "k", nullptr, 8), -EINVAL);
    EXPECT_EQ(StrParmsGetStr(nullptr, "k", buffer, 8), -EINVAL);
}

// One stored text with the expected outcome; value counts only in rows whose result is 0.
struct IntCase {
    int line;
    const char *stored;
    int result;
    int value; // when result is 0
};

TEST(StrParmsGet, IntAcceptsOnlyADecimal32BitNumber)
{
    const IntCase cases[] = {
        {__LINE__, "42", 0, 42},
        {__LINE__, "-7", 0, -7},
        {__LINE__, "+3", 0, 3},
        {__LINE__, "007", 0, 7},
        {__LINE__, "2147483647", 0, INT_MAX},
        {__LINE__, "-2147483648", 0, INT_MIN},
        {__LINE__, "2147483648", -EINVAL, 0},
        {__LINE__, "99999999999999999999999", -EINVAL, 0},
        {__LINE__, "", -EINVAL, 0},
        {__LINE__, "-", -EINVAL, 0},
        {__LINE__, "1x", -EINVAL, 0},
        {__LINE__, " 1", -EINVAL, 0},
        {__LINE__, "0x10", -EINVAL, 0},
    };
    for (const IntCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": \"" << c.stored << "\"");
        // The row with an empty text becomes "n=", so it tests a present key without digits and
        // not a missing key.
        const Set parms = Parse(std::string("n=") + c.stored);
        // No row uses 12345, so finding it afterwards proves that a refused number left the output
        // alone.
        int value = 12345;
        EXPECT_EQ(StrParmsGetInt(parms.get(), "n", &value), c.result);
        EXPECT_EQ(value, c.result == 0 ? c.value : 12345);
    }
    const Set parms = Parse("n=1");
    int value = 5;
    EXPECT_EQ(StrParmsGetInt(parms.get(), "missing", &value), -ENOENT);
    EXPECT_EQ(StrParmsGetInt(parms.get(), "n", nullptr), -EINVAL);
    EXPECT_EQ(value, 5);
}

TEST(StrParmsDump, WritesEveryPairThroughTheLog)
{
    // Has to exist before the dumps, whose lines it collects.
    qvtest::LogCapture log;
    const Set parms = Parse("b=2;a=");
    StrParmsDump(parms.get());
    StrParmsDump(nullptr);
    // The count comes first, then the pairs in key order and not in the order parsed. A null set
    // is reported in a line of its own.
    EXPECT_THAT(log.Messages(), testing::ElementsAre("StrParmsDump: count=2", "StrParmsDump: a=",
                                                     "StrParmsDump: b=2", "StrParmsDump: null set"));
    // Lines() gives the text with its prefix, which Messages() leaves out.
    EXPECT_THAT(log.Lines()[0], testing::HasSubstr(" I 0xD002500 osalbase: "));
}

} // namespace
