/*
 * Compares what stands inside PATH_GROUP with what the library takes as rows of the region table,
 * and reports what it passes over. CheckPathGroup does nothing unless region-table mode is on and
 * the outline found a table. It then goes through the non-row children, the further tables and
 * finally the case of a table without rows. For differently cased row names, CheckOtherChildren
 * relies on a count from the parser library itself.
 */
#include <cctype>

#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/output/joined.h"
#include "xml/parse_xml.h"

namespace qvtool {
namespace {

std::string Lines(const std::vector<int> &lines)
{
    std::vector<std::string> numbers;
    for (int line : lines) {
        numbers.push_back(std::to_string(line));
    }
    return (lines.size() == 1 ? "line " : "lines ") + Joined(numbers, ", ");
}

bool IsNvInAnotherCase(const std::string &name)
{
    // toupper is undefined for negative values, so each char is cast to unsigned char first.
    return name.size() == 2 && toupper(static_cast<unsigned char>(name[0])) == 'N' &&
        toupper(static_cast<unsigned char>(name[1])) == 'V';
}

// How many rows the parser library itself counts in the first PATH_GROUP:
// whether <nv> is an NV is its answer, not the text's.
int ParserRowCount(const std::string &path)
{
    ParseXml document(path);
    if (document.GetFirstNode("-TPATH_GROUP") != 0) {
        // Below any entry count, so the caller's comparison comes out false when no group is
        // found.
        return -1;
    }
    return document.GetChildrenNodeCount("-TNV");
}

void CheckOtherChildren(const CountryXml &country, Findings &findings)
{
    const XmlGroup &table = country.outline.pathGroup;
    // With 3 entries in the outline and 4 rows counted by the parser, the parser must accept
    // another spelling, so <nv> is not reported as skipped. The size is cast to int because an
    // unsigned comparison would turn -1 into a huge count.
    const bool parserTakesOtherCases = ParserRowCount(country.path) > static_cast<int>(table.entries.size());
    for (const XmlOtherChild &other : table.others) {
        const std::string element = "<" + other.name + ">";
        if (other.name == "PATH_GROUP") {
            continue; // a further table, reported as such
        }
        if (IsNvInAnotherCase(other.name)) {
            if (!parserTakesOtherCases) {
                findings.Warning("row-skipped", country.path, other.line,
                                 element + " is not an NV element to the XML parser library, which matches names "
                                           "exactly: the library skips it, so it is no row of the table");
            }
        } else if (!other.nestedRowLines.empty()) {
            findings.Warning("row-skipped", country.path, other.line,
                             element + " holds NV rows one level down (" + Lines(other.nestedRowLines) +
                                 "): the library reads only the NV elements directly inside PATH_GROUP, so it "
                                 "skips them");
        } else {
            findings.Warning("row-skipped", country.path, other.line,
                             element + " inside PATH_GROUP is not a row: the library skips it");
        }
    }
}

} // namespace

void CheckPathGroup(CustConfig &config, const CountryXml &country, Findings &findings)
{
    const XmlGroup &table = country.outline.pathGroup;
    if (!config.useExtraPath || !table.found) {
        return;
    }
    CheckOtherChildren(country, findings);
    for (int line : table.laterLines) {
        findings.Warning("path-group-ignored", country.path, line,
                         "a further PATH_GROUP: only the first, at line " + std::to_string(table.line) +
                             ", counts, so the library never reads this one's rows");
    }
    // A non-zero unread row number means the table does hold a row, one that could not be read.
    // CheckRegionTable reports that as row-incomplete, so the table is not called empty here.
    if (country.rows.empty() && country.unreadRow.number == 0) {
        findings.Error("region-table-empty", country.path, table.line,
                       "the region table (PATH_GROUP) has no NV rows, yet it still switches the region-table mode "
                       "on: every device gets \"normal\" and publishes it, and the CE list and the vendor-country "
                       "table are never used");
    }
}

} // namespace qvtool
