#include "tools/quorvantis/image/country_tables.h"

#include "common/misc_helps.h"
#include "xml/parse_xml.h"

namespace qvtool {
namespace {

const char *const ROW_ATTRIBUTES[] = {"boardId", "vendorCountry", "countryId", "extraPath"};

// The attribute's text, or null when the element has none of that name.
const std::string *FindAttribute(const XmlEntry &entry, const char *name)
{
    const auto found = entry.attributes.find(name);
    return found != entry.attributes.end() ? &found->second : nullptr;
}

bool HasValue(const XmlEntry &entry, const char *name, const std::string &value)
{
    const std::string *text = FindAttribute(entry, name);
    return text != nullptr && *text == value;
}

bool SameRow(const XmlEntry &entry, const CustConfig::ParamRegionInfo &row)
{
    const std::string *values[] = {&row.boardId, &row.vendorCountry, &row.countryId, &row.extraPath};
    for (size_t i = 0; i < 4; ++i) {
        if (!HasValue(entry, ROW_ATTRIBUTES[i], *values[i])) {
            return false;
        }
    }
    return true;
}

// Lines are trusted only while the text's rows and the library's agree, so
// that a row number and its line always name the same element.
void ReadRegionTable(CustConfig &config, CountryXml &country)
{
    std::vector<CustConfig::ParamRegionInfo> infos;
    const bool complete = config.ParseParamRegion(infos) == 0;
    const std::vector<XmlEntry> &entries = country.outline.pathGroup.entries;
    bool agree = true;
    for (size_t i = 0; i < infos.size(); ++i) {
        agree = agree && i < entries.size() && SameRow(entries[i], infos[i]);
        country.rows.push_back({static_cast<int>(i + 1), agree ? entries[i].line : 0, infos[i]});
    }
    if (complete) {
        return;
    }
    country.unreadRow.number = static_cast<int>(infos.size() + 1);
    if (!agree || infos.size() >= entries.size()) {
        return;
    }
    const XmlEntry &unread = entries[infos.size()];
    for (const char *name : ROW_ATTRIBUTES) {
        if (FindAttribute(unread, name) == nullptr) {
            country.unreadRow.missing.push_back(name);
        }
    }
    if (!country.unreadRow.missing.empty()) {
        country.unreadRow.line = unread.line;
    }
}

void ReadCeList(CustConfig &config, CountryXml &country)
{
    std::vector<std::string> ids;
    country.ceListRead = config.ParseCeCountrys(ids) == 0;
    const std::vector<XmlEntry> &entries = country.outline.projectGroup.entries;
    bool agree = true;
    for (size_t i = 0; i < ids.size(); ++i) {
        agree = agree && i < entries.size() && HasValue(entries[i], "ID", ids[i]);
        country.ceEntries.push_back({static_cast<int>(i + 1), agree ? entries[i].line : 0, ids[i]});
    }
    // The library fails alike on a missing list and on an entry without an
    // ID; the text tells the two apart.
    if (country.ceListRead || !country.outline.projectGroup.found || !agree || ids.size() >= entries.size()) {
        return;
    }
    if (FindAttribute(entries[ids.size()], "ID") == nullptr) {
        country.unreadCeEntry = {static_cast<int>(ids.size() + 1), entries[ids.size()].line, ""};
    }
}

} // namespace

CountryXml ReadCountryXml(CustConfig &config)
{
    CountryXml country;
    country.path = config.ceCountryXmlPath;
    country.present = MiscHelps::IsFileExist(country.path, false);
    if (!country.present) {
        return country;
    }
    country.opens = ParseXml(country.path).IsValid();
    country.outline = ReadXmlOutline(country.path);
    if (config.useExtraPath) {
        ReadRegionTable(config, country);
    }
    ReadCeList(config, country);
    return country;
}

std::string RowName(int number, int line)
{
    return "row " + std::to_string(number) + (line > 0 ? " at line " + std::to_string(line) : "");
}

} // namespace qvtool
