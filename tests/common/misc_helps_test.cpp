/*
 * Pins down the property, file-existence, splitting and number-recognition helpers of MiscHelps
 * through their results, output arguments and log lines. Both fixtures build a temporary directory
 * first; one then names a property file in it through an environment variable, the other hands out
 * absolute paths into it. The table-driven tests at the end touch no files and feed literals
 * through the helpers. The debug switch outlives a single test, so a test that turns it on turns
 * it off again before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "common/cust_log.h"
#include "common/misc_helps.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using Pieces = std::vector<std::string>;

// Members are initialised in the order they are declared: the directory has to exist before the
// file is written into it, and the file's path has to be known before the variable is set.
// Reordering them would use a member before its construction.
class MiscHelpsProperty : public testing::Test {
protected:
    qvtest::TempDir dir_;
    // The 92-byte value sits exactly at the length limit: it is read back whole, while one byte
    // more is refused on writing.
    std::string file_ = dir_.WriteFile("properties", "# comment\nset.key=value\nempty.key=\nlong.key=" +
                                                         std::string(92, 'v') + "\n");
    qvtest::ScopedEnv store_ {"QUORVANTIS_PROPERTIES", file_};
};

TEST_F(MiscHelpsProperty, GetReplacesValueOnlyWhenNonEmpty)
{
    std::string value = "before";
    EXPECT_TRUE(MiscHelps::PropertyGetValue("set.key", value, "false"));
    EXPECT_EQ(value, "value");

    // An unset key returns false but still hands the default over, so the result says whether the
    // property had a value, not whether the argument changed.
    value = "before";
    EXPECT_FALSE(MiscHelps::PropertyGetValue("unset.key", value, "false"));
    EXPECT_EQ(value, "false");

    // An empty default has nothing to put in place of the caller's text, so the earlier text
    // survives.
    value = "before";
    EXPECT_FALSE(MiscHelps::PropertyGetValue("unset.key", value, ""));
    EXPECT_EQ(value, "before");

    // A key stored with an empty value is treated like an unset one: false, and the default in the
    // argument.
    value = "before";
    EXPECT_FALSE(MiscHelps::PropertyGetValue("empty.key", value, "dflt"));
    EXPECT_EQ(value, "dflt");

    EXPECT_TRUE(MiscHelps::PropertyGetValue("long.key", value, ""));
    EXPECT_EQ(value, std::string(92, 'v')); // the longest value fits whole
}

TEST_F(MiscHelpsProperty, SetLogsOnlyWhatThePlatformAccepted)
{
    qvtest::LogCapture log;
    EXPECT_TRUE(MiscHelps::PropertySetValue("new.key", "on"));
    EXPECT_FALSE(MiscHelps::PropertySetValue("bad=key", "on"));
    EXPECT_FALSE(MiscHelps::PropertySetValue("long.key", std::string(93, 'v')));
    // Three calls leave one message. The two refused writes, one for the '=' inside the key and
    // one for a value of 93 bytes, add nothing.
    const Pieces messages = log.Messages();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_THAT(messages[0], testing::MatchesRegex("MiscHelps::PropertySetValue:[0-9]+: set property new.key=on"));

    std::string value;
    EXPECT_TRUE(MiscHelps::PropertyGetValue("new.key", value, ""));
    EXPECT_EQ(value, "on");
}

class MiscHelpsIsFileExist : public testing::Test {
protected:
    void SetUp() override
    {
        dir_.WriteFile("file", "x");
        dir_.MakeDir("dir");
        // With mode 0 the file exists but an ordinary user cannot read it, which tells existence
        // from readability.
        dir_.WriteFile("unreadable", "x", 0);
        dir_.MakeSymlink("link_to_dir", dir_.path() + "/dir");
        // A fifo is not a directory, yet it must not pass as a file either, so "not a directory"
        // alone cannot be the test for a file.
        mkfifo((dir_.path() + "/fifo").c_str(), 0644);
    }
    std::string At(const std::string &name) const { return dir_.path() + "/" + name; }
    qvtest::TempDir dir_;
};

TEST_F(MiscHelpsIsFileExist, WantsAnExistingReadableFileOfTheRightKind)
{
    EXPECT_TRUE(MiscHelps::IsFileExist(At("file"), false));
    EXPECT_FALSE(MiscHelps::IsFileExist(At("file"), true));
    EXPECT_TRUE(MiscHelps::IsFileExist(At("dir"), true));
    EXPECT_FALSE(MiscHelps::IsFileExist(At("dir"), false));
    EXPECT_TRUE(MiscHelps::IsFileExist(At("link_to_dir"), true));
    EXPECT_FALSE(MiscHelps::IsFileExist(At("fifo"), false));
    EXPECT_FALSE(MiscHelps::IsFileExist(At("missing"), false));
    EXPECT_FALSE(MiscHelps::IsFileExist("", false));
    if (geteuid() != 0) { // root reads anything
        EXPECT_FALSE(MiscHelps::IsFileExist(At("unreadable"), false));
    }
}

TEST_F(MiscHelpsIsFileExist, RelativeNameStaysOnTheHostUnderAnImage)
{
    qvtest::TempDir image;
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    // Given a null buffer, getcwd allocates the result itself, so it is freed below once the old
    // directory has been restored.
    char *cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    // The answers are collected now and checked after the second chdir, because the working
    // directory belongs to the whole process and later tests would inherit it.
    const bool file = MiscHelps::IsFileExist("file", false);
    const bool dir = MiscHelps::IsFileExist("./dir", true);
    const bool missing = MiscHelps::IsFileExist("missing", false);
    ASSERT_EQ(chdir(cwd), 0);
    free(cwd);
    EXPECT_TRUE(file);
    EXPECT_TRUE(dir);
    EXPECT_FALSE(missing);
}

TEST_F(MiscHelpsIsFileExist, RefusesOverlongPathWithoutResolvingIt)
{
    CustLog::SetDebug(true);
    qvtest::LogCapture log;
    // One slash and 4096 letters make 4097 bytes, more than the 4096 that PATH_MAX allows on Linux
    // with the terminator included.
    const std::string longPath = "/" + std::string(4096, 'a');
    EXPECT_FALSE(MiscHelps::IsFileExist(longPath, false));
    EXPECT_TRUE(log.Contains("file path /aaaa"));
    CustLog::SetDebug(false);
}

TEST_F(MiscHelpsIsFileExist, ExplainsFailuresOnlyWhileDebugging)
{
    {
        // The inner scope ends this capture before debugging is switched on, so the second capture
        // starts with nothing in it.
        qvtest::LogCapture quiet;
        EXPECT_FALSE(MiscHelps::IsFileExist(At("missing"), false));
        EXPECT_FALSE(MiscHelps::IsFileExist(At("dir"), false));
        EXPECT_TRUE(quiet.Lines().empty());
    }
    CustLog::SetDebug(true);
    qvtest::LogCapture log;
    EXPECT_FALSE(MiscHelps::IsFileExist(At("missing"), false));
    EXPECT_FALSE(MiscHelps::IsFileExist(At("dir"), false));
    CustLog::SetDebug(false);
    // One message per failed call, in call order. The missing path is reported as invalid, while
    // the directory resolves and fails only on its kind, hence the different wording.
    const Pieces messages = log.Messages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_THAT(messages[0], testing::MatchesRegex("MiscHelps::IsFileExist:[0-9]+: file path .*/missing is invalid"));
    EXPECT_THAT(messages[1], testing::MatchesRegex("MiscHelps::IsFileExist:[0-9]+: file .*/dir is not exist"));
    EXPECT_THAT(log.Lines()[0], testing::HasSubstr(" I 0xD002562 "));
}

// Each row stores its own source line, so a failure inside the shared loop points at the row and
// not at the loop.
struct SplitCase {
    int line;
    const char *text;
    const char *separator;
    Pieces pieces;
};

TEST(MiscHelpsSplitString, DropsEmptyPieces)
{
    // Cutting ",a,,b," at each comma gives empty, a, empty, b, empty, and only a and b stay. An
    // empty separator cuts nowhere and returns the text whole.
    const SplitCase cases[] = {
        {__LINE__, ",a,,b,", ",", {"a", "b"}},
        {__LINE__, "a", ",", {"a"}},
        {__LINE__, "", ",", {}},
        {__LINE__, "abc", "", {"abc"}},
        {__LINE__, "a::b", "::", {"a", "b"}},
        {__LINE__, "a:b::c", "::", {"a:b", "c"}}, // the whole separator, not any of its characters
        {__LINE__, ",,,", ",", {}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(MiscHelps::SplitString(c.text, c.separator), c.pieces);
    }
}

struct NumberCase {
    int line;
    const char *text;
    bool hex;
    bool dec;
};

TEST(MiscHelpsNumberStrings, AcceptOnlyPlainDigits)
{
    // Hex needs a lower-case 0x and at least one digit of either case after it, so "0xAbC" passes
    // while "0x" and "0X1F" do not. Decimal takes digits alone: "007" passes, but a sign or a
    // space fails. Each row goes to both checks, and no row passes both.
    const NumberCase cases[] = {
        {__LINE__, "0x", false, false},   {__LINE__, "0X1F", false, false}, {__LINE__, "0x1g", false, false},
        {__LINE__, "0x0", true, false},   {__LINE__, "0xAbC", true, false}, {__LINE__, "", false, false},
        {__LINE__, "-1", false, false},   {__LINE__, "+1", false, false},   {__LINE__, "1 ", false, false},
        {__LINE__, "007", false, true},   {__LINE__, " 0x1", false, false},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": \"" << c.text << "\"");
        EXPECT_EQ(MiscHelps::IsHexNumerString(c.text), c.hex);
        EXPECT_EQ(MiscHelps::IsDecNumerString(c.text), c.dec);
    }
}

} // namespace
