#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/device_root.h"
#include "config/cust_config.h"
#include "tools/quorvantis/bytes_text.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/environment.h"
#include "tools/quorvantis/image_file.h"
#include "tools/quorvantis/parser_library_probe.h"
#include "tools/quorvantis/customization_json.h"
#include "tools/quorvantis/scratch.h"
#include "tools/quorvantis/variant_runner.h"

namespace qvtool {
namespace {

// Where a given board's node is laid: the node the library reads on this
// image, so that it still wins over the others; the Qualcomm one when the
// image has none.
std::string BoardNodePath(CustConfig &config)
{
    std::string chosen = config.qcomBoardIdPath;
    for (const std::string *candidate : {&config.mtkBoardIdPath, &config.qcomBoardIdPath, &config.vornBoardIdPath}) {
        if (access(quorvantis::HostPath(*candidate).c_str(), F_OK) == 0) {
            chosen = *candidate;
        }
    }
    return chosen;
}

std::string Cell(const Fact &fact)
{
    return fact.known ? VisibleText(fact.value) : "-";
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
        std::vector<std::string> cells = {Cell(row.board), Cell(row.vendorCountry), Cell(row.locale),
                                          Cell(row.ce),    row.mode,                VisibleText(row.subdirectory)};
        for (const FilePaths &file : row.files) {
            cells.push_back(VisibleText(file.path));
            cells.push_back(file.exists ? "yes" : "no");
        }
        table.push_back(cells);
    }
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
                line.append(widths[i] - cells[i].size() + 2, ' ');
            }
        }
        printf("%s\n", line.c_str());
    }
}

void PrintJson(const std::vector<VariantRow> &rows)
{
    std::string text;
    JsonWriter json(text);
    json.BeginArray();
    for (const VariantRow &row : rows) {
        json.BeginObject();
        WriteFact(json, "board", row.board);
        WriteFact(json, "vendor_country", row.vendorCountry);
        WriteFact(json, "locale", row.locale);
        WriteFact(json, "ce", row.ce);
        json.Key("mode");
        json.String(row.mode);
        json.Key("subdirectory");
        json.String(row.subdirectory);
        WriteFiles(json, row.files, false);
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
    if (!PlanVariants(invocation, variants, error)) {
        fprintf(stderr, "quorvantis: variants: %s\n", error.c_str());
        return 2;
    }
    WarnWithoutParserLibrary("variants");
    VariantSetting setting;
    const char *root = getenv("QUORVANTIS_ROOT");
    setting.root = root != nullptr ? root : "";
    setting.scratch = ScratchDir();
    setting.boardNode = BoardNodePath(CustConfig::Instance());
    setting.names = invocation.operands;
    setting.log = !RunLogFile().empty();
    if (setting.scratch.empty()) {
        fprintf(stderr, "quorvantis: variants: the run has no scratch directory for the variants\n");
        return 1;
    }
    // The image's store again, as it was copied: one that changed since
    // into something no store is counts as none.
    const std::string store = OriginalPropertyStore();
    if (!store.empty() &&
        ReadImageFile(store, PROPERTY_STORE_LIMIT, setting.store) == ImageFileStatus::FAILED) {
        fprintf(stderr, "quorvantis: variants: cannot read the property store %s\n", store.c_str());
        return 1;
    }
    std::vector<VariantRow> rows;
    std::string log;
    const bool ok = RunVariantProcesses(setting, variants, rows, log, error);
    if (setting.log) {
        FILE *file = fopen(RunLogFile().c_str(), "a");
        if (file != nullptr) {
            fputs(log.c_str(), file);
            fclose(file);
        }
    }
    if (!ok) {
        fprintf(stderr, "quorvantis: variants: %s\n", error.c_str());
        return 1;
    }
    if (invocation.Has("--json")) {
        PrintJson(rows);
    } else {
        PrintTable(rows, setting.names);
    }
    return 0;
}

} // namespace qvtool
