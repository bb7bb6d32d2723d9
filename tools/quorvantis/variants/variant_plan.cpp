/*
 * Turns the command's options into a list of variants, either by multiplying out comma-separated
 * lists or by reading the rows of a CSV file. A fact is handled by its index, 0 to 3, which picks
 * the same fact in FACTS, OPTIONS and FactOf, so these three have to keep one order. Both ways
 * pass a value through CheckValue before storing it, and both refuse more than MAX_VARIANTS.
 */
#include "tools/quorvantis/variants/variant_plan.h"

#include <cerrno>
#include <cstring>

#include "tools/quorvantis/output/bytes_text.h"
#include "tools/quorvantis/variants/csv_reader.h"
#include "tools/quorvantis/variants/scratch.h"

namespace qvtool {
namespace {

constexpr size_t CELLS = 4;
constexpr size_t CELL_BYTES = 4;
constexpr size_t MAX_VENDOR_COUNTRY = 32; // the OEM item's size
constexpr size_t MAX_PROPERTY_VALUE = 92; // the property service's limit

// The facts in the order of the CSV header and of Variant.
const char *const FACTS[] = {"board", "vendor_country", "locale", "ce"};
const char *const OPTIONS[] = {"--board", "--vendor", "--locale", "--ce"};

// The result refers to a member of variant, so assigning to it changes the variant. The index is
// not checked and must be below CELLS.
Given &FactOf(Variant &variant, size_t fact)
{
    Given *facts[] = {&variant.board, &variant.vendorCountry, &variant.locale, &variant.ce};
    return *facts[fact];
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. FromLists
// relies on this to refuse a stray comma instead of skipping it.
std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Cells for digits[from..], one to three digits each, no leading zeros.
bool SplitCells(const std::string &digits, size_t from, size_t cell, std::array<uint8_t, CELLS> &cells)
{
    // With four cells filled, the split holds only if no digit is left over.
    if (cell == CELLS) {
        return from == digits.size();
    }
    // Shorter numbers are tried first, and a dead end backs up. 8563 gives 8, 5, 6, 3 at once; for
    // 25511 the try 2, 5, 5, 1 leaves a digit over, so the last cell grows and the result is 2, 5,
    // 5, 11. Where several splits exist, the first one found is taken.
    for (size_t length = 1; length <= 3 && from + length <= digits.size(); ++length) {
        const std::string part = digits.substr(from, length);
        // A longer part cannot cure a leading zero, a character that is no digit or, below, a
        // value over 255, so the loop ends here instead of trying the next length. A lone 0 is
        // allowed.
        if ((length > 1 && part[0] == '0') || part.find_first_not_of("0123456789") != std::string::npos) {
            break;
        }
        const int value = std::stoi(part);
        if (value > 255) {
            break;
        }
        cells[cell] = static_cast<uint8_t>(value);
        if (SplitCells(digits, from + length, cell + 1, cells)) {
            return true;
        }
    }
    return false;
}

bool CheckValue(size_t fact, const std::string &value, std::string &error)
{
    std::array<uint8_t, 16> node {};
    if (fact == 0 && !BoardNodeBytes(value, node)) {
        error = "board " + value + " is not an identifier the library forms (four numbers 0 to 255 written one after another)";
        return false;
    }
    if (fact == 1 && value.size() > MAX_VENDOR_COUNTRY) {
        error = "vendor country " + value + " is longer than the OEM item's 32 bytes";
        return false;
    }
    // Facts 2 and 3 end up as name=value lines in a property store, where a line end inside the
    // value would begin another entry. The sizes here and above count bytes, not characters.
    if (fact >= 2 && (value.size() > MAX_PROPERTY_VALUE || value.find_first_of("\r\n") != std::string::npos)) {
        error = std::string(FACTS[fact]) + " " + value + " is not a property value (at most 92 bytes, one line)";
        return false;
    }
    return true;
}

// Begins with one variant in which nothing is given, and each option present multiplies the list
// by its values. Boards 8563,8564 with locales x,y give 8563/x, 8563/y, 8564/x, 8564/y: the later
// fact varies fastest, whatever the order on the command line. Without any list the single empty
// variant remains, which stands for the image as it is.
bool FromLists(const Invocation &invocation, std::vector<Variant> &variants, std::string &error)
{
    variants.assign(1, Variant {});
    for (size_t fact = 0; fact < CELLS; ++fact) {
        if (!invocation.Has(OPTIONS[fact])) {
            continue;
        }
        const std::vector<std::string> values = Split(invocation.Value(OPTIONS[fact]), ',');
        // Tested before the product is built, so an oversized request costs no memory for its
        // variants: 200 boards with 51 locales make 10200 and are refused, while exactly 10000
        // pass.
        if (variants.size() * values.size() > MAX_VARIANTS) {
            error = "more than " + std::to_string(MAX_VARIANTS) + " variants";
            return false;
        }
        std::vector<Variant> combined;
        for (const Variant &variant : variants) {
            for (const std::string &value : values) {
                if (value.empty()) {
                    error = std::string(OPTIONS[fact]) + " holds an empty value";
                    return false;
                }
                if (!CheckValue(fact, value, error)) {
                    return false;
                }
                combined.push_back(variant);
                FactOf(combined.back(), fact) = {true, value};
            }
        }
        variants.swap(combined);
    }
    return true;
}

std::string Joined(const std::vector<std::string> &fields)
{
    std::string line;
    for (const std::string &field : fields) {
        line += (line.empty() ? "" : ",") + field;
    }
    return line;
}

// The header names the four facts once each, in any order.
bool ReadHeader(const std::vector<std::string> &names, std::vector<size_t> &columns, std::string &error)
{
    // columns maps a column of the file to its fact index, so the header
    // ce,board,locale,vendor_country gives 3, 0, 2, 1.
    columns.clear();
    for (const std::string &name : names) {
        size_t fact = 0;
        while (fact < CELLS && name != FACTS[fact]) {
            ++fact;
        }
        // A name met before is turned into CELLS, the mark of an unknown name, so that both cases
        // end in the same error below.
        for (size_t seen : columns) {
            if (seen == fact) {
                fact = CELLS;
            }
        }
        if (fact == CELLS) {
            error = "the header must name board,vendor_country,locale,ce, each once, not " +
                VisibleText(Joined(names));
            return false;
        }
        columns.push_back(fact);
    }
    // The names that get this far are known and distinct, so a wrong count can only mean too few
    // columns.
    if (columns.size() != CELLS) {
        error = "the header must name board,vendor_country,locale,ce, not " + VisibleText(Joined(names));
        return false;
    }
    return true;
}

// An empty field keeps the image's value.
PlanResult FromFile(const std::string &file, std::vector<Variant> &variants, std::string &error)
{
    std::string text;
    if (!ReadWholeFile(file, text)) {
        error = "cannot read " + file + ": " + strerror(errno);
        return PlanResult::UNREADABLE;
    }
    std::vector<CsvRecord> records;
    if (!ReadCsv(text, records, error)) {
        // Replaces the first word of the reader's message with the file name and a colon. If the
        // message held no space, npos + 1 would wrap to 0 and the whole message would be kept.
        error = file + ":" + error.substr(error.find(' ') + 1);
        return PlanResult::BAD_INPUT;
    }
    if (records.empty()) {
        error = file + " has no header board,vendor_country,locale,ce";
        return PlanResult::BAD_INPUT;
    }
    std::vector<size_t> columns;
    if (!ReadHeader(records[0].fields, columns, error)) {
        error = file + ":" + std::to_string(records[0].line) + ": " + error;
        return PlanResult::BAD_INPUT;
    }
    for (size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string> &fields = records[r].fields;
        const std::string where = file + ":" + std::to_string(records[r].line) + ": ";
        if (fields.size() != CELLS) {
            error = where + "a row holds " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                ", and every row needs 4, one for each column of the header (an empty one keeps the image's value)";
            return PlanResult::BAD_INPUT;
        }
        // Tested before the row is added, so the 10000th row is accepted and the 10001st is
        // refused. A file with only a header gives OK and no variants.
        if (variants.size() == MAX_VARIANTS) {
            error = "more than " + std::to_string(MAX_VARIANTS) + " variants";
            return PlanResult::BAD_INPUT;
        }
        Variant variant;
        for (size_t i = 0; i < CELLS; ++i) {
            if (fields[i].empty()) {
                continue;
            }
            if (!CheckValue(columns[i], fields[i], error)) {
                error = where + error;
                return PlanResult::BAD_INPUT;
            }
            FactOf(variant, columns[i]) = {true, fields[i]};
        }
        variants.push_back(variant);
    }
    return PlanResult::OK;
}

} // namespace

bool BoardNodeBytes(const std::string &boardId, std::array<uint8_t, 16> &node)
{
    std::array<uint8_t, CELLS> cells {};
    if (!SplitCells(boardId, 0, 0, cells)) {
        return false;
    }
    // Each number goes into the last byte of its four-byte cell: 8563 sets bytes 3, 7, 11 and 15
    // to 8, 5, 6 and 3, and the others stay 0. When the split fails, node is left as it was.
    node.fill(0);
    for (size_t cell = 0; cell < CELLS; ++cell) {
        node[cell * CELL_BYTES + CELL_BYTES - 1] = cells[cell];
    }
    return true;
}

PlanResult PlanVariants(const Invocation &invocation, std::vector<Variant> &variants, std::string &error)
{
    if (!invocation.Has("--from")) {
        return FromLists(invocation, variants, error) ? PlanResult::OK : PlanResult::BAD_INPUT;
    }
    for (const char *option : OPTIONS) {
        if (invocation.Has(option)) {
            error = std::string("--from does not combine with ") + option;
            return PlanResult::BAD_INPUT;
        }
    }
    // FromFile appends to variants and counts what is already there towards the limit, so the list
    // has to start empty. After an error it may hold the rows read so far.
    variants.clear();
    return FromFile(invocation.Value("--from"), variants, error);
}

} // namespace qvtool
