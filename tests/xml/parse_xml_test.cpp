/*
 * Exercises how ParseXml handles share one open document, against a scripted fake of the parser
 * library. Each test sets the script through FakeState(), makes and drops handles, then compares
 * three tallies: the share counts in ParseXml::refCnts, the calls the fake saw, and the loader's
 * opens and closes of the library. The fixture resets script and tallies before each test and
 * fails a test that leaves a count entry or a held library behind. Tests read ParseXml::uid before
 * constructing a handle, because that is the id the next document takes.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <gmock/gmock.h>

#include "common/device_root.h"
#include "tests/support/requires_device_root.h"
#include "tests/xml/xml_test_support.h"

namespace {

using ParseXmlLifetime = FakeParserTest;

TEST_F(ParseXmlLifetime, EmptyHandlesLoadNothingAndTakeTheCurrentId)
{
    const int before = ParseXml::uid;
    {
        ParseXml byDefault;
        ParseXml fromEmpty("");
        EXPECT_FALSE(byDefault.IsValid());
        EXPECT_FALSE(fromEmpty.IsValid());
        ParseXml copy(byDefault);
        copy = fromEmpty;
        EXPECT_FALSE(copy.IsValid());
    }
    // The id is unspent, so the next document to be opened will carry the same one these handles
    // did.
    EXPECT_EQ(ParseXml::uid, before);
    // Failed opens are added in, so a sum of 0 shows that the loader was not even asked.
    EXPECT_EQ(ParserCalls().opens + ParserCalls().failedOpens, 0);
    EXPECT_EQ(FakeState().entryCalls + FakeState().opens + FakeState().closes + FakeState().deinits, 0);
}

TEST_F(ParseXmlLifetime, OpensTheHostPathAndCountsOneShare)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir root;
    qvtest::ScopedEnv env("QUORVANTIS_ROOT", root.path());
    const int id = ParseXml::uid;
    {
        ParseXml doc(path_);
        ASSERT_TRUE(doc.IsValid());
        EXPECT_EQ(FakeState().lastPath, quorvantis::HostPath(path_));
        // Without this, the check above would also hold if HostPath returned its argument
        // unchanged.
        EXPECT_NE(FakeState().lastPath, path_);
        // The table and the context must be zeroed before the parser gets them, so that a slot or
        // word it leaves unfilled reads as null and not as leftover memory.
        EXPECT_TRUE(FakeState().tableZeroAtEntry);
        EXPECT_TRUE(FakeState().contextZeroAtOpen);
        EXPECT_EQ(Count(id), 1);
        EXPECT_EQ(ParserCalls().opens, 1);
        EXPECT_EQ(ParserCalls().closes, 0);
        EXPECT_EQ(FakeState().closes, 0);
    }
    EXPECT_EQ(FakeState().closes, 1);
    EXPECT_EQ(FakeState().deinits, 1);
    EXPECT_EQ(ParserCalls().closes, 1);
}

// One way for construction to fail: the script for the fake, then the expected message and calls.
// The line is the row's own source line, which the trace prints so that a failure names its row.
// The message is a borrowed pointer, so the string behind it must outlive the table.
struct FailureCase {
    int line;
    const char *what;
    int entryResult;
    int openResult;
    std::vector<int> nullSlots;
    const char *message;
    int opens;
    int deinits;
};

// How far construction gets decides the cleanup. If the entry point fails, deinit is not called;
// if a needed slot is missing or the file does not open, deinit runs when its slot (1) is filled.
// With openResult -2 the fake sees one open and one deinit; with slot 1 null as well it sees no
// deinit, yet the library is still closed once.
TEST_F(ParseXmlLifetime, FailedConstructionLeavesAnEmptyHandleAndTheLibraryUnloaded)
{
    const std::string openFail = "open file " + path_ + " fail";
    const FailureCase cases[] = {
        {__LINE__, "entry point fails", -1, 0, {}, "audio utils lib init fail", 0, 0},
        {__LINE__, "openXml missing", 0, 0, {5}, "audio utils lib init fail", 0, 1},
        {__LINE__, "closeXml missing", 0, 0, {6}, "audio utils lib init fail", 0, 1},
        {__LINE__, "file cannot be opened", 0, -2, {}, openFail.c_str(), 1, 1},
        // Without deinit the library must still be unloaded.
        {__LINE__, "open fails, no deinit", 0, -2, {1}, openFail.c_str(), 1, 0},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << ": " << c.what);
        // Flags set in nullSlot by an earlier row would otherwise stay set and make this row fail
        // for the wrong reason.
        ResetFake();
        FakeState().entryResult = c.entryResult;
        FakeState().openResult = c.openResult;
        for (int slot : c.nullSlots) {
            FakeState().nullSlot[slot] = true;
        }
        const int id = ParseXml::uid;
        qvtest::LogCapture log;
        {
            ParseXml doc(path_);
            EXPECT_FALSE(doc.IsValid());
            EXPECT_EQ(Count(id), 0);
            EXPECT_EQ(ParserCalls().opens, 1);
            EXPECT_EQ(ParserCalls().closes, 1); // already, not by the handle's destruction
            // Together with the check below that no query slot was called, this shows that an
            // empty handle answers -1 without reaching the parser.
            EXPECT_EQ(doc.GetFirstNode("-TNV"), -1);
            // The id is spent even though the document never opened.
            EXPECT_EQ(ParseXml::uid, id + 1);
        }
        // An assertion rather than an expectation, as the checks below index the first message.
        // The count of 1 also shows that the failed query and the handle's destruction log
        // nothing.
        ASSERT_EQ(log.Messages().size(), 1u);
        // An error from the constructor, under the constructor's own name.
        EXPECT_THAT(log.Messages()[0], ::testing::MatchesRegex(std::string("ParseXml::ParseXml:[0-9]+: ") + c.message));
        EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr(" E 0xD002562 Quorvantis: "));
        EXPECT_EQ(FakeState().entryCalls, 1);
        EXPECT_EQ(FakeState().opens, c.opens);
        EXPECT_EQ(FakeState().deinits, c.deinits);
        EXPECT_EQ(FakeState().closes, 0);
        EXPECT_EQ(FakeState().calls, 0);
        EXPECT_EQ(ParserCalls().opens, 1);
        EXPECT_EQ(ParserCalls().closes, 1);
    }
}

// With first at 10, a takes 10, between is stamped 11 without spending it, b takes 11 as well, and
// uid ends at 12.
TEST_F(ParseXmlLifetime, DocumentsTakeConsecutiveIdsAndAnEmptyHandleTheNextOne)
{
    const int first = ParseXml::uid;
    ParseXml a(path_);
    ParseXml between;
    ParseXml b(path_);
    EXPECT_EQ(Count(first), 1);
    EXPECT_EQ(Count(first + 1), 1);
    EXPECT_EQ(ParseXml::uid, first + 2);
    // The empty handle carries b's id but holds no share of it: copying it
    // must not keep b's document open.
    {
        ParseXml copyOfEmpty(between);
        ParseXml assigned;
        assigned = between;
        EXPECT_FALSE(copyOfEmpty.IsValid());
        EXPECT_EQ(Count(first + 1), 1);
    }
    // Destroying the two copies must not lower b's count either, since they have no share to give
    // back.
    EXPECT_EQ(Count(first + 1), 1);
    // Each document holds an open of its own.
    EXPECT_EQ(ParserCalls().opens, 2);
    EXPECT_EQ(ParserCalls().closes, 0);
}

// Five handles made every way a handle can share a document, destroyed in
// every order: the document closes and the parser library is closed exactly
// once, at the last destruction.
TEST_F(ParseXmlLifetime, LastOfAllSharesClosesOnceInEveryOrder)
{
    // std::next_permutation ends at the last order in sorted sequence, so the list must start
    // sorted for all 120 orders to run.
    std::vector<int> order = {0, 1, 2, 3, 4};
    do {
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2] << order[3] << order[4]);
        ResetFake();
        const int id = ParseXml::uid;
        std::vector<std::unique_ptr<ParseXml>> handles;
        handles.push_back(std::make_unique<ParseXml>(path_));
        handles.push_back(std::make_unique<ParseXml>(*handles[0]));
        // A move acts as a copy here: handle 1 stays valid and keeps its share, as does handle 3
        // when it is moved from below, which is why five shares are counted.
        handles.push_back(std::make_unique<ParseXml>(std::move(*handles[1])));
        handles.push_back(std::make_unique<ParseXml>());
        *handles[3] = *handles[2];
        handles.push_back(std::make_unique<ParseXml>());
        *handles[4] = std::move(*handles[3]);
        for (const auto &handle : handles) {
            ASSERT_TRUE(handle->IsValid());
        }
        ASSERT_EQ(Count(id), 5);
        for (size_t k = 0; k < order.size(); ++k) {
            handles[order[k]].reset();
            const bool last = k + 1 == order.size();
            // After the third destruction k is 2 and 5 - 2 - 1 = 2 shares are left; after the
            // fifth the count is 0.
            EXPECT_EQ(Count(id), static_cast<int>(order.size() - k - 1));
            EXPECT_EQ(FakeState().closes, last ? 1 : 0);
            EXPECT_EQ(FakeState().deinits, last ? 1 : 0);
            EXPECT_EQ(ParserCalls().opens, 1);
            EXPECT_EQ(ParserCalls().closes, last ? 1 : 0);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// The table, not the handle, says how many shares are left: a copy finds no
// count to raise when the entry is gone, and a handle whose entry is gone
// closes the document as the last share would.
TEST_F(ParseXmlLifetime, MissingCountIsNotCreatedAndClosesAsTheLastShare)
{
    // Changes the table behind the handles' backs, under the lock that guards it. A count of 0
    // erases the entry instead of storing a zero, because Count() reads 0 for both and could not
    // tell them apart.
    auto setCount = [](int id, int count) {
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        if (count == 0) {
            ParseXml::refCnts.erase(id);
        } else {
            ParseXml::refCnts[id] = count;
        }
    };
    const int id = ParseXml::uid;
    auto doc = std::make_unique<ParseXml>(path_);
    ASSERT_TRUE(doc->IsValid());
    setCount(id, 0);
    auto copy = std::make_unique<ParseXml>(*doc);
    EXPECT_TRUE(copy->IsValid());
    EXPECT_EQ(Count(id), 0);

    setCount(id, 2); // account for both again
    copy.reset();
    EXPECT_EQ(Count(id), 1);
    EXPECT_EQ(FakeState().closes, 0);

    setCount(id, 0);
    doc.reset();
    EXPECT_EQ(FakeState().closes, 1);
    EXPECT_EQ(FakeState().deinits, 1);
    EXPECT_EQ(ParserCalls().opens, 1);
    EXPECT_EQ(ParserCalls().closes, 1);
}

TEST_F(ParseXmlLifetime, ToggleToChildrenSharesTheDocumentWithTheCursorAsStart)
{
    const int id = ParseXml::uid;
    ParseXml doc(path_);
    // Only the addresses matter: each element gives its context word a distinct pointer to
    // recognise later, and the values are not read.
    int marks[6];
    FakeState().setWords = true;
    for (int i = 0; i < 6; ++i) {
        FakeState().words.word[i] = &marks[i];
    }
    ASSERT_EQ(doc.GetFirstNode("-TPATH_GROUP"), 0);
    // From here on the fake must leave the contexts alone, so that the queries below show the
    // words each handle brings and not the scripted ones.
    FakeState().setWords = false;
    {
        ParseXml child = doc.ToggleToChildren();
        EXPECT_TRUE(child.IsValid());
        EXPECT_EQ(Count(id), 2);
        child.GetChildrenNode("-TNV", true);
        // This refers to the shared state, which the next query overwrites, so the child's words
        // have to be checked before doc is queried again.
        const XmlDocContext &seen = FakeState().lastContext;
        EXPECT_EQ(seen.word[0], &marks[0]);
        EXPECT_EQ(seen.word[1], &marks[1]);
        // The start and the last word both come from doc's word 4, its cursor, while the child's
        // own words 3 and 4 begin as null.
        EXPECT_EQ(seen.word[2], &marks[4]);
        EXPECT_EQ(seen.word[3], nullptr);
        EXPECT_EQ(seen.word[4], nullptr);
        EXPECT_EQ(seen.word[5], &marks[4]);
        const XmlDocContext *childContext = FakeState().lastContextAddress;
        // The original keeps its own cursor.
        doc.GetChildrenNode("-TNV", true);
        // Different addresses show that the child works on a context of its own; the unchanged
        // words below show that its query did not move doc.
        EXPECT_NE(FakeState().lastContextAddress, childContext);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(FakeState().lastContext.word[i], &marks[i]) << i;
        }
    }
    EXPECT_EQ(Count(id), 1);
    EXPECT_EQ(FakeState().closes, 0);

    ParseXml empty;
    ParseXml emptyChild = empty.ToggleToChildren();
    EXPECT_FALSE(emptyChild.IsValid());
    EXPECT_EQ(Count(id), 1);
}

TEST_F(ParseXmlLifetime, AssigningOverAnOpenHandleReleasesItsDocument)
{
    const int first = ParseXml::uid;
    ParseXml a(path_);
    ParseXml b(path_);
    // Handle a held the only share of the first document, so that document closes here, while the
    // second goes from one share to two.
    a = b;
    EXPECT_EQ(Count(first), 0);
    EXPECT_EQ(Count(first + 1), 2);
    EXPECT_EQ(FakeState().closes, 1);
    // Writing a = a directly can draw a compiler warning; the alias assigns the same object
    // without one.
    ParseXml &alias = a;
    a = alias;
    b.Assign(b);
    EXPECT_EQ(Count(first + 1), 2);
    // Assigning an empty handle only releases: the count goes from 2 to 1, and b keeps the
    // document open, so closes stays at the 1 from the first document.
    a = ParseXml();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(Count(first + 1), 1);
    EXPECT_EQ(FakeState().closes, 1);
}

TEST_F(ParseXmlLifetime, FinalCloseIsLoggedOnlyWhileDebugging)
{
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // The last round leaves debugging on; the fixture's SetUp turns it off again before each
        // of its tests.
        CustLog::SetDebug(debug);
        qvtest::LogCapture log;
        {
            ParseXml doc(path_);
            ParseXml copy(doc);
            // The temporary shares the same document and the count does not reach 0 while copy
            // lives, so the one close comes at the end of the block, logged from the destructor.
            doc = ParseXml(copy);
        }
        ASSERT_EQ(log.Messages().size(), debug ? 1u : 0u);
        if (debug) {
            EXPECT_THAT(log.Messages()[0],
                        ::testing::MatchesRegex("ParseXml::~ParseXml:[0-9]+: close xml fileName=" + path_ + " now"));
            EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr(" I 0xD002562 Quorvantis: "));
        }
    }
}

} // namespace
