// The CSV records variants reads its facts from.
#include <gtest/gtest.h>

#include "tools/quorvantis/variants/csv_reader.h"

namespace {

// Runs ReadCsv on small texts and compares either the records with their starting lines, or the
// refusal and its exact message. Records and error are fresh for each row, so nothing carries over
// from one text to the next.
TEST(ReadCsv, ReadsFieldsAsRfc4180Does)
{
    using Records = std::vector<std::vector<std::string>>;
    // A leading byte order mark is dropped, spaces around a field are kept, and a last record
    // needs no newline. Two commas alone make three empty fields, while empty text makes no record
    // at all.
    const struct {
        int line;
        std::string text;
        Records records;
        // Runs parallel to records: the entry at an index is the line where that record begins.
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
        // The whole message is compared, line prefix included, so rewording one in the reader
        // means changing it here.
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

} // namespace
