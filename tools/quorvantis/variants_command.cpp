/*
 * Carries out the variants command, from its parsed options to the printed result. PlanVariants
 * gives the variants, the operands and --all-files give the names, and DecideVariants fills one
 * row for each variant, which is then printed as a table or as JSON. No row is printed before all
 * variants are decided, so a failure gives a message on standard error and no partial result.
 */
#include <algorithm>
#include <cstdio>

#include "config/cust_config.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/decision/customization_json.h"
#include "tools/quorvantis/image/param_files.h"
#include "tools/quorvantis/image/parser_library_probe.h"
#include "tools/quorvantis/output/bytes_text.h"
#include "tools/quorvantis/variants/variant_session.h"

namespace qvtool {
namespace {

// A value that is empty or starts or ends in a blank is quoted, so that
// the blank shows in the table.
std::string Shown(const std::string &value)
{
    // The test for empty has to come first, since front and back must not be called on an empty
    // string.
    const bool blankEdge = value.empty() || value.front() == ' ' || value.back() == ' ';
    return blankEdge ? "\"" + VisibleText(value) + "\"" : VisibleText(value);
}

// An unknown fact shows as - and a known but empty one as a pair of quotes, so the two stay apart.
std::string Cell(const Fact &fact)
{
    return fact.known ? Shown(fact.value) : "-";
}

// The vendor country as given, and as the library reads it where that differs.
std::string VendorCell(const VariantRow &row)
{
    // The two values can be compared only when both are known. A stored demo/cn that the library
    // reads as qz/cn shows as demo/cn (read as qz/cn); in the other cases only the library's
    // reading is shown.
    if (!row.storedVendorCountry.known || !row.vendorCountry.known ||
        row.storedVendorCountry.value == row.vendorCountry.value) {
        return Cell(row.vendorCountry);
    }
    return Cell(row.storedVendorCountry) + " (read as " + Cell(row.vendorCountry) + ")";
}

void PrintTable(const std::vector<VariantRow> &rows, const std::vector<std::string> &names)
{
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> head = {"board", "vendor_country", "locale", "ce", "mode", "subdirectory"};
    for (const std::string &name : names) {
        head.push_back(name);
        head.push_back("exists");
    }
    table.push_back(head);
    for (const VariantRow &row : rows) {
        std::vector<std::string> cells = {Cell(row.board), VendorCell(row), Cell(row.locale),
                                          Cell(row.ce),    row.mode,                Shown(row.subdirectory)};
        for (const FilePaths &file : row.files) {
            cells.push_back(Shown(file.path));
            cells.push_back(file.exists ? "yes" : "no");
        }
        table.push_back(cells);
    }
    // DecodeRow stores one file for each name, so a row has as many cells as the head and the
    // index into widths stays in range.
    std::vector<size_t> widths(head.size(), 0);
    for (const auto &cells : table) {
        for (size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], cells[i].size());
        }
    }
    for (const auto &cells : table) {
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) {
            line += cells[i];
            if (i + 1 < cells.size()) {
                // Pads to the widest cell of the column plus two blanks: under the head "board",
                // 8563 is followed by 5 - 4 + 2 = 3 blanks. The last column gets no padding, so
                // lines do not end in filler.
                line.append(widths[i] - cells[i].size() + 2, ' ');
            }
        }
        printf("%s\n", line.c_str());
    }
}

// Each variant's facts as given, then its steps.
void PrintSteps(const std::vector<VariantRow> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const VariantRow &row = rows[i];
        printf("\nvariant %zu: board %s, vendor_country %s, locale %s, ce %s\n", i + 1, Cell(row.board).c_str(),
               VendorCell(row).c_str(), Cell(row.locale).c_str(), Cell(row.ce).c_str());
        for (size_t step = 0; step < row.steps.size(); ++step) {
            printf("  %zu. %s\n", step + 1, VisibleText(row.steps[step]).c_str());
        }
    }
}

// Strings go to the writer as they are, without the quotes and dashes of the table, and the text
// is built whole before it is written out.
void PrintJson(const std::vector<VariantRow> &rows, bool explain)
{
    std::string text;
    JsonWriter json(text);
    json.BeginArray();
    for (const VariantRow &row : rows) {
        json.BeginObject();
        WriteFact(json, "board", row.board);
        // Both readings of the vendor country are written, even when they are equal, so a consumer
        // need not take apart the table's "read as" form.
        WriteFact(json, "vendor_country", row.vendorCountry);
        WriteFact(json, "stored_vendor_country", row.storedVendorCountry);
        WriteFact(json, "locale", row.locale);
        WriteFact(json, "ce", row.ce);
        json.Key("mode");
        json.String(row.mode);
        json.Key("subdirectory");
        json.String(row.subdirectory);
        WriteFiles(json, row.files, false);
        // The key is present only with --explain, and then also for a row without steps.
        if (explain) {
            json.Key("steps");
            json.BeginArray();
            for (const std::string &step : row.steps) {
                json.String(step);
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
    fputs(text.c_str(), stdout);
}

} // namespace

int RunVariants(const Invocation &invocation)
{
    std::vector<Variant> variants;
    std::string error;
    const PlanResult planned = PlanVariants(invocation, variants, error);
    if (planned != PlanResult::OK) {
        fprintf(stderr, "quorvantis: variants: %s\n", error.c_str());
        // A usage error ends with 2; an unreadable --from file ends with 1, like a variant that
        // fails further down.
        return planned == PlanResult::UNREADABLE ? 1 : 2;
    }
    WarnWithoutParserLibrary("variants");
    std::vector<std::string> names = invocation.operands;
    // Names given as operands come first and keep their order, and the image's files follow unless
    // already listed. This order is also that of the table's columns and of the files in each row.
    // A name given twice as an operand stays twice.
    if (invocation.Has("--all-files")) {
        for (const std::string &name : ParamFileNames(CustConfig::Instance().GetRootPath())) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    const bool explain = invocation.Has("--explain");
    std::vector<VariantRow> rows;
    if (!DecideVariants(variants, names, explain, rows, error)) {
        fprintf(stderr, "quorvantis: variants: %s\n", error.c_str());
        return 1;
    }
    if (invocation.Has("--json")) {
        PrintJson(rows, explain);
    } else {
        PrintTable(rows, names);
        if (explain) {
            PrintSteps(rows);
        }
    }
    return 0;
}

} // namespace qvtool
