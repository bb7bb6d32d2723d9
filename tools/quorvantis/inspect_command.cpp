#include <climits>
#include <cstdio>
#include <cstring>

#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {
namespace {

struct Fact {
    bool known = false;
    std::string value;
    std::string Shown() const { return known ? value : "(unavailable)"; }
};

struct DeviceFacts {
    Fact boardId;
    Fact vendorCountry;
    Fact country;
};

DeviceFacts ReadFacts(CustConfig &config)
{
    DeviceFacts facts;
    facts.boardId.known = config.GetBoardId(facts.boardId.value) == 0;
    facts.vendorCountry.known = config.GetVendorCountry(facts.vendorCountry.value) == 0;
    facts.country.known = config.GetCurCountryId(facts.country.value) == 0;
    return facts;
}

// Control characters written out: the facts and the version are shown as
// read, a version's line end included.
std::string Visible(const std::string &text)
{
    std::string shown;
    for (unsigned char c : text) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

void Line(const char *label, const std::string &value)
{
    printf("%-18s%s\n", label, Visible(value).c_str());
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

std::string WhyRegionTable(CustConfig &config, const DeviceFacts &facts)
{
    const std::string head = "the country XML holds a region table (PATH_GROUP); ";
    std::vector<CustConfig::ParamRegionInfo> rows;
    if (config.ParseParamRegion(rows) != 0) {
        return head + "a row of it cannot be read, so the default \"normal\" applies";
    }
    if (!facts.vendorCountry.known) {
        return head + "without a vendor country no row is tried, so \"normal\" applies";
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (config.MatchExtraPath(rows[i], facts.boardId.value, facts.vendorCountry.value, facts.country.value)) {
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
std::string WhyCe(CustConfig &config, const DeviceFacts &facts, bool inForce)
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

std::string Mode(CustConfig &config, const std::string &subDir, const DeviceFacts &facts, std::string &why)
{
    if (config.useExtraPath) {
        why = WhyRegionTable(config, facts);
        return "region table";
    }
    if (subDir == "ce") {
        why = "no region table; " + WhyCe(config, facts, true);
        return "CE";
    }
    if (subDir != "normal") {
        why = "no region table, CE not in force (" + WhyCe(config, facts, false) +
            "); the stored vendor country is in the vendor-country table";
        return "vendor country";
    }
    why = "no region table, CE not in force (" + WhyCe(config, facts, false) + "), and the vendor country " +
        (facts.vendorCountry.known ? "is not in the vendor-country table" : "cannot be read");
    return "default";
}

std::string FullPath(void (*exported)(char *, size_t), const std::string &name)
{
    char buffer[PATH_MAX] = {};
    if (name.size() >= sizeof(buffer)) {
        return "(name too long)";
    }
    memcpy(buffer, name.c_str(), name.size());
    exported(buffer, sizeof(buffer));
    return buffer;
}

} // namespace

int RunInspect(const std::vector<std::string> &operands)
{
    CustConfig &config = CustConfig::Instance();
    const DeviceFacts facts = ReadFacts(config);
    Line("board identifier", facts.boardId.Shown());
    Line("vendor country", facts.vendorCountry.Shown());
    Line("country", facts.country.Shown());

    const std::string root = config.GetRootPath();
    const std::string subDir = config.GetParamExtraPath();
    std::string why;
    Line("mode", Mode(config, subDir, facts, why));
    Line("  why", why);
    Line("parameter root", root.empty() ? "(none: names are passed back unchanged)" : root);
    Line("subdirectory", subDir);
    std::string published;
    Line("published", MiscHelps::PropertyGetValue("vendor.audio.cust_extra_path", published, "")
                          ? "vendor.audio.cust_extra_path=" + published
                          : "(vendor.audio.cust_extra_path not set)");
    Line("version", config.GetParamVersion());
    for (const std::string &name : operands) {
        printf("%s\n", Visible(name).c_str());
        Line("  configuration", FullPath(GetCustXmlPath, name));
        Line("  parameter", FullPath(GetCustParamPath, name));
    }
    return 0;
}

} // namespace qvtool
