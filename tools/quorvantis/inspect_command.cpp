/*
 * Shows what the library decides for the image and the reason for it, as text or as JSON.
 * RunInspect gathers the facts once, Why turns them into a sentence, and the same values go to
 * either printer, so the two forms rest on one decision. A fact may be unknown, which is kept
 * apart from an empty value.
 */
#include <cstdio>

#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/decision/ce_reason.h"
#include "tools/quorvantis/decision/customization.h"
#include "tools/quorvantis/decision/customization_json.h"
#include "tools/quorvantis/image/parser_library_probe.h"
#include "tools/quorvantis/output/bytes_text.h"

namespace qvtool {
namespace {

// Values line up at column 18. A label that long would touch its value; the longest one here,
// "board identifier", has 16 characters.
void Line(const char *label, const std::string &value)
{
    printf("%-18s%s\n", label, VisibleText(value).c_str());
}

std::string DescribeRow(const CustConfig::ParamRegionInfo &row)
{
    return "boardId=" + row.boardId + " vendorCountry=" + row.vendorCountry + " countryId=" + row.countryId +
        " extraPath=" + row.extraPath;
}

// The tests run from the earliest obstacle to the latest: table unreadable, vendor country
// unreadable, a row matched, no row matched. A later sentence would mislead if an earlier
// condition still held.
std::string WhyRegionTable(const Customization &facts)
{
    const std::string head = "the country XML holds a region table (PATH_GROUP); ";
    const RegionTrace &trace = facts.region;
    // One unreadable row is enough to set the whole table aside.
    if (!trace.tableRead) {
        return head + "a row of it cannot be read (quorvantis check names the row and what it lacks), so the "
            "default \"normal\" applies";
    }
    if (!trace.vendorCountryRead) {
        return head + "without a vendor country no row is tried, so \"normal\" applies";
    }
    // Rows count from 1, and 0 means no match: matchedRow 2 with rowCount 5 gives "row 2 of 5
    // matches first". The matching row is taken from the end of trials, so the trace must stop at
    // the match and hold at least that row.
    if (trace.matchedRow > 0) {
        return head + "row " + std::to_string(trace.matchedRow) + " of " + std::to_string(trace.rowCount) +
            " matches first: " + DescribeRow(trace.trials.back().row);
    }
    return head + "none of its " + std::to_string(trace.rowCount) + " rows matches, so \"normal\" applies";
}

// Each sentence also says which modes were passed over: the region table comes first, then CE,
// then the vendor-country table, and the default is what remains.
std::string Why(CustConfig &config, const Customization &facts)
{
    switch (facts.mode) {
    case quorvantis::ParamMode::REGION_TABLE:
        return WhyRegionTable(facts);
    case quorvantis::ParamMode::CE:
        return "no region table; " + CeReason(config, facts, true);
    case quorvantis::ParamMode::VENDOR_COUNTRY:
        return "no region table, CE not in force (" + CeReason(config, facts, false) +
            "); the stored vendor country is in the vendor-country table";
    // Leaves the switch for the sentence below, which tells a vendor country missing from the
    // table from one that could not be read.
    case quorvantis::ParamMode::DEFAULT:
        break;
    }
    return "no region table, CE not in force (" + CeReason(config, facts, false) + "), and the vendor country " +
        (facts.vendorCountry.known ? "is not in the vendor-country table" : "cannot be read");
}

// Only an unknown fact gets the placeholder; a known but empty value is shown empty.
std::string Shown(const Fact &fact)
{
    return fact.known ? fact.value : "(unavailable)";
}

void PrintText(const Customization &facts, const std::string &why, const Fact &published, const std::string &version)
{
    Line("board identifier", Shown(facts.board));
    Line("vendor country", Shown(facts.vendorCountry));
    Line("country", Shown(facts.country));
    Line("mode", ModeLabel(facts.mode));
    Line("  why", why);
    Line("parameter root", facts.root.empty() ? "(none: names are passed back unchanged)" : facts.root);
    Line("subdirectory", facts.subdirectory);
    Line("published", published.known ? "vendor.audio.cust_extra_path=" + published.value
                                      : "(vendor.audio.cust_extra_path not set)");
    Line("version", version);
    for (const FilePaths &file : facts.files) {
        printf("%s\n", VisibleText(file.name).c_str());
        Line("  configuration", file.configuration);
        // A path to nothing is what the image's author most needs to see.
        Line("  parameter", file.exists ? file.path : file.path + "  (no such file in the image)");
    }
}

// Uses the same facts as the text form. The document is built whole in text and written once the
// object is closed.
void PrintJson(const Customization &facts, const std::string &why, const Fact &published, const std::string &version)
{
    std::string text;
    JsonWriter json(text);
    json.BeginObject();
    WriteFact(json, "board", facts.board);
    WriteFact(json, "vendor_country", facts.vendorCountry);
    WriteFact(json, "country", facts.country);
    json.Key("mode");
    json.String(ModeKey(facts.mode));
    json.Key("why");
    json.String(why);
    // An empty root is passed on as an unknown fact, not as a known empty string.
    WriteFact(json, "parameter_root", Fact {!facts.root.empty(), facts.root});
    json.Key("subdirectory");
    json.String(facts.subdirectory);
    WriteFact(json, "published", published);
    json.Key("version");
    json.String(version);
    WriteFiles(json, facts.files, true);
    json.EndObject();
    fputs(text.c_str(), stdout);
}

} // namespace

int RunInspect(const Invocation &invocation)
{
    // Comes before the answers it casts doubt on, and goes to standard error so that the JSON on
    // standard output still parses.
    WarnWithoutParserLibrary("inspect");
    CustConfig &config = CustConfig::Instance();
    const Customization facts = DecideCustomization(config, invocation.operands, true);
    const std::string why = Why(config, facts);
    // Read from the property on its own, not taken from the decision, so the output can show a
    // published value that differs from the subdirectory.
    const Fact published = PropertyFact("vendor.audio.cust_extra_path");
    const std::string version = config.GetParamVersion();
    if (invocation.Has("--json")) {
        PrintJson(facts, why, published, version);
    } else {
        PrintText(facts, why, published, version);
    }
    // Unavailable facts are part of the answer and do not change the exit status.
    return 0;
}

} // namespace qvtool
