// The tool's parts that stand alone: JSON text, CSV records, the board node
// a variant lays, how a run ended, and the scratch directories of runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "tests/support/temp_dir.h"
#include "tools/quorvantis/csv_reader.h"
#include "tools/quorvantis/json_writer.h"
#include "tools/quorvantis/run_status.h"
#include "tools/quorvantis/sequence_diff.h"
#include "tools/quorvantis/scratch.h"
#include "tools/quorvantis/variant_plan.h"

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
    json.EndArray();
    EXPECT_EQ(text, "[\n  {\n    \"a\": null,\n    \"b\": [],\n    \"c\": true\n  },\n  -3\n]\n");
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
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(DescribeRunEnd, NamesTheSignalOrTheExitStatus)
{
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] { raise(SIGKILL); }), ""),
              "killed by signal 9 (" + std::string(strsignal(SIGKILL)) + ")");
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] { _exit(3); }), "quorvantis: no root"),
              "exit status 3: quorvantis: no root");
    EXPECT_EQ(qvtool::DescribeRunEnd(StatusOfAChildThat([] {}), ""), "it reported no whole row");
}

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
        node.fill(0xEE);
        ASSERT_EQ(qvtool::BoardNodeBytes(c.id, node), c.formed);
        if (!c.formed) {
            continue;
        }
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

bool Exists(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

TEST(MakeScratchDir, RemovesTheDirectoriesOfRunsNoLongerAlive)
{
    qvtest::TempDir base;
    const std::string live = "quorvantis-run." + std::to_string(getpid()) + ".live";
    base.WriteFile("quorvantis-run.999999999.dead/properties", "a=b\n"); // beyond any process id
    base.WriteFile(live + "/properties", "a=b\n");
    base.WriteFile("quorvantis-run.notapid/properties", "a=b\n");
    base.WriteFile("other.1/file", "");
    std::string dir;
    ASSERT_TRUE(qvtool::MakeScratchDir(base.path(), dir));
    EXPECT_EQ(dir.compare(0, base.path().size() + 1, base.path() + "/"), 0);
    EXPECT_TRUE(Exists(dir));
    EXPECT_FALSE(Exists(base.path() + "/quorvantis-run.999999999.dead"));
    EXPECT_TRUE(Exists(base.path() + "/" + live));
    EXPECT_TRUE(Exists(base.path() + "/quorvantis-run.notapid"));
    EXPECT_TRUE(Exists(base.path() + "/other.1"));
}

} // namespace
