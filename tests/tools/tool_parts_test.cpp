// The tool's parts that stand alone: JSON text, CSV records, the board node
// a variant lays, how a run ended, and the scratch directories of runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "tests/support/temp_dir.h"
#include "tools/quorvantis/diff/sequence_diff.h"
#include "tools/quorvantis/output/bytes_text.h"
#include "tools/quorvantis/output/json_writer.h"
#include "tools/quorvantis/variants/csv_reader.h"
#include "tools/quorvantis/variants/run_status.h"
#include "tools/quorvantis/variants/scratch.h"
#include "tools/quorvantis/variants/variant_plan.h"

namespace {

// Exercises the tool's helpers one at a time, without starting the tool itself. The text helpers
// run through tables of inputs and expected results, and the trace carries a row's source line so
// that a failure points at the row and not just the loop. The run-status test forks real children,
// since only the kernel's own wait status shows how a process ended. The scratch-directory tests
// work on real folders and file locks, so there the order of opening, locking, sweeping and
// closing matters.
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
    // An array closed with nothing in it stays on one line as [], whereas a filled container puts
    // its items on lines of their own, two spaces deeper per level.
    json.BeginArray();
    json.EndArray();
    json.Key("c");
    json.Bool(true);
    json.EndObject();
    json.Number(-3);
    json.LineNumber(7);
    // LineNumber turns 0 into null, while the 7 before it is written as a plain number.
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
    // The lone 0xFF makes the writer add a second member named after the key, holding the whole
    // string in hex: 61 for the letter a, then ff.
    json.String("a\xff");
    json.Key("path");
    // This is the valid two-byte form of U+00FF, so it goes out unchanged and no path_bytes member
    // follows.
    json.String("\xc3\xbf");
    json.Key("files");
    json.BeginArray();
    // An array element has no key to name a companion member after, so only the escaped string
    // appears.
    json.String("\x9b");
    json.EndArray();
    json.EndObject();
    EXPECT_EQ(text, "{\n  \"name\": \"a\\u00ff\",\n  \"name_bytes\": \"61ff\",\n  \"path\": \"\xc3\xbf\",\n"
                    "  \"files\": [\n    \"\\u009b\"\n  ]\n}\n");
}

TEST(VisibleText, EscapesControlsAndBytesThatAreNotUtf8)
{
    const struct {
        int line;
        std::string text;
        // Chooses between \n and \x0A for a newline; other control bytes are in hex even when this
        // is false.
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

TEST(ReadCsv, ReadsFieldsAsRfc4180Does)
{
    using Records = std::vector<std::vector<std::string>>;
    const struct {
        int line;
        std::string text;
        Records records;
        std::vector<int> lines;
    } cases[] = {
        {__LINE__, "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {__LINE__, "a,b\r\n\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 3}},
        {__LINE__, "\xEF\xBB\xBF" "board,ce\n", {{"board", "ce"}}, {1}},
        {__LINE__, "\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{"a,b", "say \"hi\"", ""}}, {1}},
        {__LINE__, "\"two\nlines\",x\ny,z\n", {{"two\nlines", "x"}, {"y", "z"}}, {1, 3}},
        {__LINE__, ",,\n", {{"", "", ""}}, {1}},
        {__LINE__, "a ,  b\n", {{"a ", "  b"}}, {1}},
        {__LINE__, "", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        std::vector<qvtool::CsvRecord> records;
        std::string error;
        ASSERT_TRUE(qvtool::ReadCsv(c.text, records, error)) << error;
        // The sizes must agree before the loop, which indexes the expected records and lines by
        // the position of the actual ones.
        ASSERT_EQ(records.size(), c.records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].fields, c.records[i]);
            EXPECT_EQ(records[i].line, c.lines[i]);
        }
    }
}

TEST(ReadCsv, RefusesQuotesOutOfPlace)
{
    const struct {
        int line;
        std::string text;
        std::string error;
    } cases[] = {
        {__LINE__, "a,\"b\n", "line 1: a quoted field is never closed"},
        {__LINE__, "a\n\"b\"c,d\n", "line 2: a closing quote must end its field"},
        {__LINE__, "a\"b,c\n", "line 1: a quote inside a field must be doubled, in a field that is quoted whole"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        std::vector<qvtool::CsvRecord> records;
        std::string error;
        EXPECT_FALSE(qvtool::ReadCsv(c.text, records, error));
        EXPECT_EQ(error, c.error);
    }
}

// Only changes are returned, as index pairs. Between kept elements the old and new ones are paired
// by position, and the longer side's rest gets -1: a,b against x,y,z gives (0,0), (1,1) and
// (-1,2).
TEST(DiffSequences, KeepsTheCommonRunAndPairsWhatChangedBetween)
{
    using Pairs = std::vector<std::pair<int, int>>;
    const struct {
        int line;
        std::vector<std::string> before;
        std::vector<std::string> after;
        Pairs changes; // (before, after), -1 for none
    } cases[] = {
        {__LINE__, {"a", "b"}, {"a", "b"}, {}},
        {__LINE__, {"a", "b", "c"}, {"a", "x", "c"}, {{1, 1}}},
        {__LINE__, {"a", "c"}, {"x", "a", "c"}, {{-1, 0}}},
        {__LINE__, {"a", "b", "c"}, {"a", "c"}, {{1, -1}}},
        {__LINE__, {"a", "b"}, {"x", "y", "z"}, {{0, 0}, {1, 1}, {-1, 2}}},
        {__LINE__, {}, {"a"}, {{-1, 0}}},
        {__LINE__, {"a"}, {}, {{0, -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        Pairs got;
        for (const qvtool::SequenceChange &change : qvtool::DiffSequences(c.before, c.after)) {
            got.emplace_back(change.before, change.after);
        }
        EXPECT_EQ(got, c.changes);
    }
}

// The wait status of a real child, ended as asked.
int StatusOfAChildThat(void (*end)())
{
    const pid_t pid = fork();
    if (pid == 0) {
        end();
        // The child must leave here with _exit: returning would let a second copy of the test
        // program carry on with the remaining tests, and exit would run the handlers inherited
        // from the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(DescribeRunEnd, NamesTheSignalOrTheExitStatus)
{
    // The signal's text comes from strsignal because its wording depends on the C library and
    // locale.
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] { raise(SIGKILL); }), ""),
              "killed by signal 9 (" + std::string(strsignal(SIGKILL)) + ")");
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] { _exit(3); }), "quorvantis: no root"),
              "exit status 3: quorvantis: no root");
    // A child that exits with 0 is still described as a failure, so the caller is expected to ask
    // only when a row is lacking.
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] {}), ""), "it reported no whole row");
}


// The node is four cells of four bytes, with the number in the last byte of its cell. The
// identifier must split into four decimal numbers from 0 to 255 without leading zeros, so it has 4
// to 12 digits: 8563 gives 8, 5, 6, 3.
TEST(BoardNodeBytes, SpellsTheIdentifierInTheCellsLowBytes)
{
    const struct {
        int line;
        std::string id;
        bool formed;
    } cases[] = {
        {__LINE__, "8563", true},
        {__LINE__, "0000", true},
        {__LINE__, "255255255255", true},
        {__LINE__, "12100", true},   // 1,2,10,0: a first try of 100 leaves no digit for the last cell
        {__LINE__, "2562555", true}, // 256 fits no cell, but 2,56,25,55 does
        {__LINE__, "123", false},
        {__LINE__, "2560000", false}, // no cell holds 256, and none is written 00
        {__LINE__, "00000", false},
        {__LINE__, "2552552552550", false},
        {__LINE__, "12a4", false},
        {__LINE__, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::array<uint8_t, 16> node {};
        // A nonzero fill exposes upper bytes that BoardNodeBytes leaves unwritten; zeros would
        // hide them.
        node.fill(0xEE);
        ASSERT_EQ(qvtool::BoardNodeBytes(c.id, node), c.formed);
        if (!c.formed) {
            continue;
        }
        // The cells are joined again instead of being compared with one fixed split, since 12100
        // can be 1,2,10,0 as well as 12,1,0,0.
        std::string spelt;
        for (size_t cell = 0; cell < 4; ++cell) {
            EXPECT_EQ(node[cell * 4], 0);
            EXPECT_EQ(node[cell * 4 + 1], 0);
            EXPECT_EQ(node[cell * 4 + 2], 0);
            spelt += std::to_string(node[cell * 4 + 3]);
        }
        EXPECT_EQ(spelt, c.id);
    }
}

// lstat looks at a link itself, so a symlink counts as existing even when its target is gone.
bool Exists(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A run holds the lock of its directory for its life; only a directory
// whose lock can be taken is of a run that is gone, whatever its process id
// says (another PID namespace may share the folder).
TEST(MakeScratchDir, RemovesOnlyTheDirectoriesWhoseLockCanBeTaken)
{
    qvtest::TempDir base;
    // Target of the links planted below: sweeping the dead run has to remove the links without
    // following them to this folder.
    qvtest::TempDir outside;
    const std::string kept = outside.WriteFile("kept", "x");
    base.WriteFile("quorvantis-run.1.gone/lock", "");
    base.WriteFile("quorvantis-run.1.gone/variant-0/properties", "a=b\n");
    base.MakeSymlink("quorvantis-run.1.gone/link", outside.path());
    base.MakeSymlink("quorvantis-run.1.gone/variant-0/file", kept);
    const std::string held = base.WriteFile("quorvantis-run.999999999.held/lock", "");
    base.WriteFile("quorvantis-run.2.making/properties", "a=b\n"); // no lock yet
    // Its lock is free too, but the name lacks the quorvantis-run. prefix, so the sweep has to
    // pass it by.
    base.WriteFile("other.1/lock", "");
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // flock belongs to the open file description, not the process, so this lock also blocks a
    // separate open of the same file by MakeScratchDir below. It must stay held until that call
    // returns.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    std::string dir;
    std::string note;
    ASSERT_TRUE(qvtool::MakeScratchDir(base.path(), dir, note));
    close(holder);
    EXPECT_EQ(note, "");
    EXPECT_EQ(dir.compare(0, base.path().size() + 1, base.path() + "/"), 0);
    EXPECT_TRUE(Exists(dir + "/lock"));
    EXPECT_FALSE(Exists(base.path() + "/quorvantis-run.1.gone"));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(Exists(held));
    EXPECT_TRUE(Exists(base.path() + "/quorvantis-run.2.making"));
    EXPECT_TRUE(Exists(base.path() + "/other.1"));
    // This process's own lock keeps its directory from a sweep of another.
    std::string second;
    ASSERT_TRUE(qvtool::MakeScratchDir(base.path(), second, note));
    EXPECT_TRUE(Exists(dir + "/lock"));
    qvtool::RemoveTree(dir);
    qvtool::RemoveTree(second);
    EXPECT_FALSE(Exists(dir));
}

TEST(MakeScratchDir, FallsBackFromAnUnusableTmpdirAndSaysSo)
{
    std::string dir;
    std::string note;
    ASSERT_TRUE(qvtool::MakeScratchDir("/nonexistent/tmp", dir, note));
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // reason in the brackets is left open.
    EXPECT_EQ(note.rfind("TMPDIR /nonexistent/tmp is unusable (", 0), 0U) << note;
    // The note must also name the folder used instead, which is the returned path up to its last
    // slash.
    EXPECT_NE(note.find(dir.substr(0, dir.rfind('/'))), std::string::npos) << note;
    // This directory lies in the fallback folder and not in a TempDir of the test, so it has to be
    // removed here.
    qvtool::RemoveTree(dir);
    EXPECT_FALSE(Exists(dir));
}

} // namespace
