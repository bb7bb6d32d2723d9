/*
 * Checks how log statements become text: the function name cut from a compiler signature, the
 * layout of an entry, newline handling, the debug switch and the placement of format strings.
 * Entries are read back through a LogCapture, which has to exist before the statement runs. A
 * small class supplies a constructor, a destructor, a method and a template to log from or take
 * signatures from. The debug switch is static state that outlives a test, so the tests that depend
 * on it set it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/cust_log_macros.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testing::MatchesRegex;

struct SignatureCase {
    // Filled from __LINE__, so a failure names its table row and not just the loop.
    int line;
    const char *signature;
    const char *name;
};

// The expected name runs from the last space before the first "(" up to that "(", less a leading
// "*". "char *Widget::Name() const" is cut to "char *Widget::Name", then "*Widget::Name", then
// "Widget::Name". Spaces after the "(" play no part.
TEST(FunctionName, DerivesTheQualifiedNameFromThePrettySignature)
{
    const SignatureCase cases[] = {
        {__LINE__, "bool Knode::IsOpen()", "Knode::IsOpen"},
        {__LINE__, "virtual ParseXml::~ParseXml()", "ParseXml::~ParseXml"},
        {__LINE__, "int KnodeReader::Read(T &) [T = unsigned int[4]]", "KnodeReader::Read"},
        {__LINE__, "ParseXml::ParseXml(const std::string &)", "ParseXml::ParseXml"},
        {__LINE__, "static CustConfig& CustConfig::Instance()", "CustConfig::Instance"},
        {__LINE__, "static CustConfig &CustConfig::Instance()", "&CustConfig::Instance"}, // only "*" is dropped
        {__LINE__, "char *Widget::Name() const", "Widget::Name"},
        {__LINE__, "no_parentheses", "no_parentheses"},
    };
    for (const SignatureCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(quorvantis::FunctionName(c.signature), c.name);
    }
}

} // namespace

// The compiler's own signatures for the kinds of function the library logs from.
// Outside the anonymous namespace: clang spells it "(anonymous namespace)::",
// whose "(" would end the name before it starts.
namespace logtest {
class Widget {
public:
    Widget();
    virtual ~Widget();
    void Fail() const;
    template <typename T>
    std::string Read(T &) const
    {
        return __PRETTY_FUNCTION__;
    }
};

Widget::Widget()
{
    CUST_LOG_INFO("made");
}

void Widget::Fail() const
{
    CUST_LOG_ERROR("read %{public}s", "it");
}

Widget::~Widget()
{
    CUST_LOG_WARN("gone %{public}d", 7);
}
} // namespace logtest

namespace {
using logtest::Widget;

TEST(CustLogEntries, NameTheEmittingFunctionAndLine)
{
    qvtest::LogCapture log;
    {
        // The inner scope ends before the lines are read, so the destructor's warning is there as
        // the third entry.
        Widget widget;
        widget.Fail();
    }
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3U);
    // MatchesRegex has to match the whole line, so nothing may follow the message text.
    const std::string head = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} [0-9]+ ";
    EXPECT_THAT(lines[0], MatchesRegex(head + "I 0xD002562 Quorvantis: logtest::Widget::Widget:[0-9]+: made"));
    EXPECT_THAT(lines[1], MatchesRegex(head + "E 0xD002562 Quorvantis: logtest::Widget::Fail:[0-9]+: read it"));
    EXPECT_THAT(lines[2], MatchesRegex(head + "W 0xD002562 Quorvantis: logtest::Widget::~Widget:[0-9]+: gone 7"));
}

TEST(FunctionName, DropsTheTemplateBindingsOfAnInstance)
{
    // An array makes T an array type, which puts extra brackets and spaces into the bindings after
    // the parameter list.
    unsigned int words[4] = {};
    EXPECT_EQ(quorvantis::FunctionName(Widget().Read(words)), "logtest::Widget::Read");
}

TEST(CustLogEntries, DropOneTrailingNewline)
{
    qvtest::LogCapture log;
    CUST_LOG_INFO("one\n");
    CUST_LOG_INFO("two\n\n");
    const std::vector<std::string> lines = log.Lines();
    // Two statements give three lines: "two\n\n" loses one newline, and the other leaves an empty
    // line behind.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_THAT(lines[0], testing::EndsWith(": one"));
    EXPECT_THAT(lines[1], testing::EndsWith(": two"));
    EXPECT_EQ(lines[2], "");
}

// Nothing resets this, so the counts 0 and 1 expected below hold for one run per process.
int g_evaluations = 0;
const char *Counted()
{
    ++g_evaluations;
    return "x";
}

TEST(CustLogDebug, TestsTheSwitchBeforeBuildingArguments)
{
    qvtest::LogCapture log;
    CustLog::SetDebug(false);
    // With the switch off the argument expression itself must not run, so a side effect placed in
    // it is lost.
    CUST_LOG_DEBUG("value %{public}s", Counted());
    EXPECT_EQ(g_evaluations, 0);
    EXPECT_TRUE(log.Lines().empty());

    CustLog::SetDebug(true);
    CUST_LOG_DEBUG("value %{public}s", Counted());
    EXPECT_EQ(g_evaluations, 1);
    EXPECT_TRUE(log.Contains("value x"));
    CustLog::SetDebug(false);
}

struct DebugPropertyCase {
    int line;
    const char *value; // nullptr: unset
    bool debug;
};

TEST(CustLogRefDebug, SwitchesOnOnlyForExactlyTrue)
{
    const DebugPropertyCase cases[] = {
        {__LINE__, "true", true},   {__LINE__, "TRUE", false}, {__LINE__, "True", false},
        {__LINE__, "1", false},     {__LINE__, "yes", false},  {__LINE__, "true ", false},
        {__LINE__, "", false},      {__LINE__, nullptr, false},
    };
    for (const DebugPropertyCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        qvtest::TempDir dir;
        std::string file = dir.path() + "/properties";
        // A null value writes no file, so the property is unset because the store is absent.
        if (c.value != nullptr) {
            dir.WriteFile("properties", std::string("vendor.cust.audio.debug=") + c.value + "\n");
        }
        qvtest::ScopedEnv store("QUORVANTIS_PROPERTIES", file);
        // Starting from the opposite state forces RefDebug to store a result for every row; an
        // unset property has to turn the switch off, not leave it alone.
        CustLog::SetDebug(!c.debug);
        CustLog::RefDebug();
        EXPECT_EQ(CustLog::GetDebug(), c.debug);
    }
}

TEST(CustLogGetCnt, CountsFromZero)
{
    // Each test case runs in a process of its own, so this is the first call.
    EXPECT_EQ(CustLog::GetCnt(), 0);
    EXPECT_EQ(CustLog::GetCnt(), 1);
    EXPECT_EQ(CustLog::GetCnt(), 2);
}

TEST(CustLogModule, FormatsLiveInTheHilogSectionWithDistinctOffsets)
{
    // Equal texts in two statements stay two entries.
    __attribute__((section("_hilog_"))) static const char first[] = "same";
    // Named arrays are separate objects with separate addresses, whereas equal string literals may
    // be merged into one.
    __attribute__((section("_hilog_"))) static const char second[] = "same";
    EXPECT_NE(quorvantis::LogFormatOffset(first), quorvantis::LogFormatOffset(second));
    EXPECT_LT(quorvantis::LogFormatOffset(first), 1U << 20);
    EXPECT_NE(quorvantis::LogModuleId(), 0U);
}

} // namespace
