#include <cstdio>

#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "tools/quorvantis/bytes_text.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/customization.h"
#include "tools/quorvantis/customization_json.h"
#include "tools/quorvantis/parser_library_probe.h"

namespace qvtool {
namespace {

void Line(const char *label, const std::string &value)
{
    printf("%-18s%s\n", label, VisibleText(value).c_str());
}

std::string Joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items) {
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

std::string DescribeRow(const CustConfig::ParamRegionInfo &row)
{
    return "boardId=" + row.boardId + " vendorCountry=" + row.vendorCountry + " countryId=" + row.countryId +
        " extraPath=" + row.extraPath;
}

std::string WhyRegionTable(CustConfig &config, const Customization &facts)
{
    const std::string head = "the country XML holds a region table (PATH_GROUP); ";
    std::vector<CustConfig::ParamRegionInfo> rows;
    if (config.ParseParamRegion(rows) != 0) {
        return head + "a row of it cannot be read (quorvantis check names the row and what it lacks), so the "
            "default \"normal\" applies";
    }
    if (!facts.vendorCountry.known) {
        return head + "without a vendor country no row is tried, so \"normal\" applies";
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (config.MatchExtraPath(rows[i], facts.board.value, facts.vendorCountry.value, facts.country.value)) {
            return head + "row " + std::to_string(i + 1) + " of " + std::to_string(rows.size()) +
                " matches first: " + DescribeRow(rows[i]);
        }
    }
    return head + "none of its " + std::to_string(rows.size()) + " rows matches, so \"normal\" applies";
}

bool CeForcedByProperty()
{
    std::string value;
    return MiscHelps::PropertyGetValue("ro.config.ce_authenticate", value, "") && value == "1";
}

// Why the CE decision came out as it did, given the CE list.
std::string WhyCe(CustConfig &config, const Customization &facts, bool inForce)
{
    if (inForce && CeForcedByProperty()) {
        return "ro.config.ce_authenticate is 1";
    }
    std::vector<std::string> countries;
    if (config.ParseCeCountrys(countries) != 0) {
        return "there is no CE country list";
    }
    if (!facts.country.known) {
        return "the locale has no country";
    }
    const std::string list = " the CE list (" + Joined(countries) + ")";
    return "the country " + facts.country.value + (inForce ? " is on" : " is not on") + list;
}

std::string Why(CustConfig &config, const Customization &facts)
{
    if (facts.mode == "region-table") {
        return WhyRegionTable(config, facts);
    }
    if (facts.mode == "ce") {
        return "no region table; " + WhyCe(config, facts, true);
    }
    if (facts.mode == "vendor-country") {
        return "no region table, CE not in force (" + WhyCe(config, facts, false) +
            "); the stored vendor country is in the vendor-country table";
    }
    return "no region table, CE not in force (" + WhyCe(config, facts, false) + "), and the vendor country " +
        (facts.vendorCountry.known ? "is not in the vendor-country table" : "cannot be read");
}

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

void PrintJson(const Customization &facts, const std::string &why, const Fact &published, const std::string &version)
{
    std::string text;
    JsonWriter json(text);
    json.BeginObject();
    WriteFact(json, "board", facts.board);
    WriteFact(json, "vendor_country", facts.vendorCountry);
    WriteFact(json, "country", facts.country);
    json.Key("mode");
    json.String(facts.mode);
    json.Key("why");
    json.String(why);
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
    WarnWithoutParserLibrary("inspect");
    CustConfig &config = CustConfig::Instance();
    const Customization facts = DecideCustomization(config, invocation.operands);
    const std::string why = Why(config, facts);
    const Fact published = PropertyFact("vendor.audio.cust_extra_path");
    const std::string version = config.GetParamVersion();
    if (invocation.Has("--json")) {
        PrintJson(facts, why, published, version);
    } else {
        PrintText(facts, why, published, version);
    }
    return 0;
}

} // namespace qvtool
