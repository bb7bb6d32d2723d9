/*
 * Checks what the ParseXml queries return, what they write to their outputs and what they pass to
 * the library. A table of calls drives the tests for empty handles, missing slots and plain
 * forwarding. Scalar, string and list reads have further tests, because their answer also depends
 * on what the library writes or hands out. Each test scripts FakeState() first, makes the call,
 * then compares the outputs and the recorded call with what it expects.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/xml/xml_test_support.h"

namespace {

using ParseXmlQuery = FakeParserTest;

// Outputs of every query, filled with markers before a call.
struct Outputs {
    // The numeric markers differ from the 7 the fake writes by default, so an unwanted write shows
    // up in the comparison.
    int i = -5;
    unsigned int u = 5;
    bool b = true;
    std::string s = "keep";
    std::vector<int8_t> i8 = {9};
    std::vector<int16_t> i16 = {9};
    std::vector<uint16_t> u16 = {9};
    std::vector<uint32_t> u32 = {9};
    std::vector<double> d = {9};
    // Compares every output, so a query that writes to the wrong one is caught too.
    bool operator==(const Outputs &o) const
    {
        return i == o.i && u == o.u && b == o.b && s == o.s && i8 == o.i8 && i16 == o.i16 && u16 == o.u16 &&
            u32 == o.u32 && d == o.d;
    }
};

struct Query {
    const char *name;
    std::vector<int> slots; // slots it needs; the first is the one it calls
    // Navigation calls ignore the outputs; the reads each use one of them.
    std::function<int(ParseXml &, Outputs &)> call;
};

const std::vector<Query> &AllQueries()
{
    // For the two calls with a flag, the order of the slots follows the flag: GetNextNode calls
    // slot 12 for true and slot 10 for false.
    static const std::vector<Query> queries = {
        {"GetFirstNode", {8}, [](ParseXml &x, Outputs &) { return x.GetFirstNode("-TNV"); }},
        {"GetNextNode true", {12, 10}, [](ParseXml &x, Outputs &) { return x.GetNextNode("-TNV", true); }},
        {"GetNextNode false", {10, 12}, [](ParseXml &x, Outputs &) { return x.GetNextNode("-TNV", false); }},
        {"GetChildrenNode true", {13, 11}, [](ParseXml &x, Outputs &) { return x.GetChildrenNode("-TNV", true); }},
        {"GetChildrenNode false", {11, 13},
         [](ParseXml &x, Outputs &) { return x.GetChildrenNode("-TNV", false); }},
        {"GetChildrenNodeCount", {15}, [](ParseXml &x, Outputs &) { return x.GetChildrenNodeCount("-TNV"); }},
        {"bool", {17}, [](ParseXml &x, Outputs &o) { return x.GetPropValueBool("ID", o.b); }},
        {"string", {18}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.s); }},
        {"int8 list", {19}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.i8); }},
        {"int16 list", {20}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.i16); }},
        {"uint16 list", {23}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.u16); }},
        {"uint32 list", {24}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.u32); }},
        {"double list", {26}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.d); }},
        {"int", {38}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.i); }},
        {"unsigned int", {41}, [](ParseXml &x, Outputs &o) { return x.GetPropValue("ID", o.u); }},
    };
    return queries;
}

TEST_F(ParseXmlQuery, EmptyHandleAnswersMinusOneAndLeavesOutputs)
{
    ParseXml empty;
    for (const Query &q : AllQueries()) {
        SCOPED_TRACE(q.name);
        Outputs out;
        EXPECT_EQ(q.call(empty, out), -1);
        EXPECT_TRUE(out == Outputs());
    }
    // Checked once after the loop, as calls adds up over all the queries.
    EXPECT_EQ(FakeState().calls, 0);
}

// GetNextNode and GetChildrenNode need both of their slots, whichever one the
// flag picks.
TEST_F(ParseXmlQuery, MissingSlotAnswersMinusOneWithoutCallingTheLibrary)
{
    for (const Query &q : AllQueries()) {
        for (int slot : q.slots) {
            SCOPED_TRACE(::testing::Message() << q.name << ", slot " << slot << " missing");
            // The reset and the null slot must come before the handle is built, because the entry
            // point fills the table during construction. The reset also wipes the call recorded
            // when the previous round's document closed.
            ResetFakeState();
            FakeState().nullSlot[slot] = true;
            ParseXml doc(path_);
            // Slots 5 and 6, which opening depends on, are in no query's list, so the document
            // still opens.
            ASSERT_TRUE(doc.IsValid());
            Outputs out;
            EXPECT_EQ(q.call(doc, out), -1);
            EXPECT_TRUE(out == Outputs());
            EXPECT_EQ(FakeState().calls, 0);
        }
    }
}

TEST_F(ParseXmlQuery, ForwardsToItsSlotWithTheHandlesContextAndPassesTheResultOn)
{
    ParseXml doc(path_);
    const XmlDocContext *context = nullptr;
    for (const Query &q : AllQueries()) {
        // Zero, a positive and a negative result must all come back unchanged.
        for (int result : {0, 1, -7}) {
            SCOPED_TRACE(::testing::Message() << q.name << " -> " << result);
            FakeState().result = result;
            // With a buffer handed out, the string read would turn the result 1 into 0 and the
            // uint32 list would answer with its count, so forwarding is tested without one.
            FakeState().handOut = false;
            Outputs out;
            EXPECT_EQ(q.call(doc, out), result);
            EXPECT_EQ(FakeState().lastSlot, q.slots[0]);
            // The navigation slots in the table run from 8 to 15 and take a selector; the reads
            // start at 17 and take an attribute name.
            EXPECT_EQ(FakeState().lastArg, q.slots[0] < 17 ? "-TNV" : "ID");
            // The first call sets the address that all later calls must repeat, whichever query
            // makes them.
            if (context == nullptr) {
                context = FakeState().lastContextAddress;
            }
            EXPECT_EQ(FakeState().lastContextAddress, context);
        }
    }
}

TEST_F(ParseXmlQuery, ScalarReadsReturnWhatTheLibraryWrote)
{
    ParseXml doc(path_);
    FakeState().number = -3;
    int i = 0;
    EXPECT_EQ(doc.GetPropValue("x", i), 0);
    EXPECT_EQ(i, -3);
    // Too large for a 32-bit int, so it exercises the upper half of the unsigned range.
    FakeState().number = 4000000000LL;
    unsigned int u = 0;
    EXPECT_EQ(doc.GetPropValue("x", u), 0);
    EXPECT_EQ(u, 4000000000u);
    FakeState().boolValue = 0;
    // Starts as true so that the false written by the library is visible.
    bool b = true;
    EXPECT_EQ(doc.GetPropValueBool("x", b), 0);
    EXPECT_FALSE(b);
}

// Under LeakSanitizer, a buffer the library handed out and nobody freed fails
// the run.
TEST_F(ParseXmlQuery, StringReadCopiesAndReleasesTheLibrarysText)
{
    struct Case {
        int line;
        int result;
        bool handOut;
        std::string text;
        int expected;
        std::string value;
    };
    // A text with a result of zero or more gives 0 and replaces the value, even when the text is
    // empty. Without a text, or with a negative result, the library's own result is returned and
    // the value stays as it was.
    const Case cases[] = {
        {__LINE__, 0, true, "cmcciot/cn", 0, "cmcciot/cn"},
        {__LINE__, 3, true, "x", 0, "x"},            // a positive result with a text is success
        {__LINE__, 0, true, "", 0, ""},
        {__LINE__, 0, false, "", 0, "keep"},        // success without a text
        {__LINE__, 2, false, "", 2, "keep"},
        {__LINE__, -9, false, "", -9, "keep"},
        {__LINE__, -9, true, "handed out", -9, "keep"}, // failed with a text: freed, not copied
    };
    ParseXml doc(path_);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        FakeState().result = c.result;
        FakeState().handOut = c.handOut;
        FakeState().text = c.text;
        std::string value = "keep";
        EXPECT_EQ(doc.GetPropValue("extraPath", value), c.expected);
        EXPECT_EQ(value, c.value);
    }
}

// Runs one element type through the same cases. Set returnsCount for the overload that answers a
// successful read with the number of items instead of the library's result.
template <typename T>
void CheckListRead(ParseXml &doc, bool returnsCount)
{
    struct Case {
        int line;
        int result;
        bool handOut;
        int count; // ALL: all three items
        int expected;
        std::vector<T> appended;
    };
    const int okResult = returnsCount ? 3 : 0;
    // Marks a case that uses the real item count; it must differ from every count tested,
    // including -4.
    constexpr int ALL = -1000;
    // With items 1, 2, 3 and a reported count of 2, the vector 7, 8 becomes 7, 8, 1, 2 and the
    // answer is 2 or 0, depending on returnsCount. A negative count appends nothing, yet the
    // counting overload still returns it. Unlike the string read, the other overloads pass a
    // positive result such as 5 through.
    const Case cases[] = {
        {__LINE__, 0, true, ALL, okResult, {1, 2, 3}},
        {__LINE__, 0, true, 2, returnsCount ? 2 : 0, {1, 2}},
        {__LINE__, 0, true, 0, 0, {}},
        {__LINE__, 0, true, -4, returnsCount ? -4 : 0, {}},
        {__LINE__, 5, true, ALL, returnsCount ? 3 : 5, {1, 2, 3}},
        {__LINE__, 6, false, 0, 6, {}},  // no array handed out: the slot's result
        {__LINE__, -3, false, 0, -3, {}},
        {__LINE__, -3, true, ALL, -3, {}}, // failed with an array: freed, nothing appended
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        FakeState().result = c.result;
        FakeState().handOut = c.handOut;
        FakeState().items = {1, 2, 3};
        FakeState().overrideCount = c.count != ALL;
        FakeState().count = c.count;
        // The vector starts with two items so that replacing them instead of appending would fail.
        std::vector<T> value = {T(7), T(8)};
        EXPECT_EQ(doc.GetPropValue("list", value), c.expected);
        std::vector<T> expected = {T(7), T(8)};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(value, expected);
    }
}

TEST_F(ParseXmlQuery, ListReadsAppendAfterWhatTheVectorHeld)
{
    ParseXml doc(path_);
    CheckListRead<int8_t>(doc, false);
    CheckListRead<int16_t>(doc, false);
    CheckListRead<uint16_t>(doc, false);
    CheckListRead<double>(doc, false);
    // Of the five list types, uint32_t is the one whose read returns the count.
    CheckListRead<uint32_t>(doc, true);
}

} // namespace
