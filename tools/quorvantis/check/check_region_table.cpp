/*
 * Goes through the region table in table order and reports rows that are incomplete, lead out of
 * the parameter root, name an unlikely country or can never be chosen, then a CE setting the table
 * overrides. CheckRegionTable drives the helpers and returns at once outside region-table mode. It
 * fills a ShadowingRows index as it goes, so each row is compared only with the rows before it.
 * The helpers share no state but that index and the Findings they add to.
 */
#include "config/region_wildcard.h"
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/check/row_values.h"
#include "tools/quorvantis/check/shadowing_rows.h"
#include "tools/quorvantis/output/joined.h"

namespace qvtool {
namespace {

// Shows the three values a row is matched on. extraPath is left out because it is what a match
// yields, not a condition for it.
std::string Describe(const CustConfig::ParamRegionInfo &row)
{
    return "boardId=" + Quoted(row.boardId) + " vendorCountry=" + Quoted(row.vendorCountry) +
        " countryId=" + Quoted(row.countryId);
}

void CheckUnreadRow(CustConfig &config, const CountryXml &country, Findings &findings)
{
    const UnreadRow &row = country.unreadRow;
    // Number 0 stands for no unread row.
    if (row.number == 0) {
        return;
    }
    // With countryId and extraPath missing this reads "lacks countryId and extraPath". An empty
    // list means the row failed for some reason other than a missing attribute.
    const std::string what = row.missing.empty() ? "cannot be read" : "lacks " + Joined(row.missing, " and ");
    // The subdirectory in the message is asked of the library, so it shows the actual choice
    // rather than an assumed one.
    findings.Error("row-incomplete", country.path, row.line,
                   RowName(row.number) + " " + what +
                       " (every row needs boardId, vendorCountry, countryId and extraPath): the library then "
                       "uses none of the table and chooses " +
                       Quoted(config.GetExtraPath()) + " for every device");
}

void CheckExtraPath(CustConfig &config, const CountryXml &country, const TableRow &row, Findings &findings)
{
    const std::string &extraPath = row.values.extraPath;
    if (!LeavesParamRoot(extraPath)) {
        return;
    }
    // May be empty when no parameter root is readable; the message then shows "<root>/" in its
    // place, so the sample path still makes sense.
    const std::string root = config.GetRootPath();
    findings.Error("extra-path-unsafe", country.path, row.line,
                   RowName(row.number) + " has extraPath " + Quoted(extraPath) +
                       ", which leads out of the parameter root: a device it matches is handed paths such as " +
                       Quoted((root.empty() ? "<root>/" : root) + extraPath + "/audio_param.bin"));
}

void CheckCountryCodes(const CountryXml &country, const TableRow &row, Findings &findings)
{
    // Pairs each attribute name with a pointer to the row's own string, so nothing is copied and
    // the message can name the attribute at fault.
    const std::pair<const char *, const std::string *> fields[] = {
        {"boardId", &row.values.boardId},
        {"vendorCountry", &row.values.vendorCountry},
        {"countryId", &row.values.countryId},
    };
    const std::string name = RowName(row.number);
    for (const auto &field : fields) {
        if (IsMiscasedWildcard(*field.second)) {
            findings.Warning("country-code", country.path, row.line,
                             name + " has " + field.first + "=" + Quoted(*field.second) +
                                 " where the wildcard is " + Quoted(REGION_WILDCARD) +
                                 ": it matches only that literal value");
        }
    }
    const std::string &countryId = row.values.countryId;
    // A miscased wildcard was already reported by the loop above; without this test "ALL" would
    // get a second warning as an odd country. "GB" and "419" pass without a warning, while "fr"
    // gets one.
    if (countryId != REGION_WILDCARD && !IsMiscasedWildcard(countryId) && !IsLocaleCountry(countryId)) {
        // Empty for a value such as "en-GB": the hyphen means no locale can give it, and the
        // message then says the row matches no device.
        const std::string locales = LocalesGiving(countryId);
        findings.Warning("country-code", country.path, row.line,
                         name + " has countryId " + Quoted(countryId) +
                             (locales.empty() ? ", which no locale gives (the part after a locale's last hyphen "
                                                "never holds one): the row matches no device"
                                              : ": " + locales + ", so the row matches only devices with such a "
                                                                 "locale" +
                                                    (countryId.empty() ? ", or with no locale at all" : "")));
    }
}

// Shadowing is the library's own matching: the earlier row matches the
// later row's values, "all" included, so it matches every device the later
// does. The index narrows the earlier rows to those that can.
void CheckShadowed(CustConfig &config, const CountryXml &country, size_t later, const ShadowingRows &earlierRows,
                   Findings &findings)
{
    const TableRow &row = country.rows[later];
    // Candidates come in table order, so the first that matches is the earliest row that shadows
    // this one.
    for (size_t earlier : earlierRows.Candidates(row.values)) {
        const TableRow &first = country.rows[earlier];
        // The later row's values are passed as if they were a device's. An earlier row all/all/GB
        // matches a later x/y/GB and shadows it, but an earlier x/all/GB does not match a later
        // all/all/GB, since "x" is not "all".
        if (config.MatchExtraPath(first.values, row.values.boardId, row.values.vendorCountry,
                                  row.values.countryId)) {
            findings.Warning("row-shadowed", country.path, row.line,
                             RowName(row.number) + " (" + Describe(row.values) +
                                 ") can never be chosen: " + RowName(first.number, first.line) + " (" +
                                 Describe(first.values) + ") comes first and matches every device it matches");
            // One shadowing row is enough to prove the point, so a row gets at most one warning of
            // this kind.
            return;
        }
    }
}

void CheckCeUnused(CustConfig &config, const CountryXml &country, Findings &findings)
{
    const std::string table = "the region table (PATH_GROUP" +
        (country.outline.pathGroup.line > 0 ? ", line " + std::to_string(country.outline.pathGroup.line) : "") +
        ")";
    // The list is tested before the switch, so an image with both gets one warning, about the
    // list.
    if (country.ceListRead) {
        findings.Warning("ce-list-unused", country.path, country.outline.projectGroup.line,
                         "the country XML holds a CE country list (PROJECT_GROUP) beside " + table +
                             ": the region table decides, and the CE list is never consulted");
    } else if (config.GetCeParamFlag()) {
        // Without a list, only the switch makes the CE decision true.
        findings.Warning("ce-list-unused", country.path, country.outline.pathGroup.line,
                         "ro.config.ce_authenticate is 1, but " + table +
                             " decides: the CE switch is never consulted");
    }
}

} // namespace

void CheckRegionTable(CustConfig &config, const CountryXml &country, Findings &findings)
{
    if (!config.useExtraPath) {
        return;
    }
    CheckUnreadRow(config, country, findings);
    ShadowingRows earlierRows;
    for (size_t i = 0; i < country.rows.size(); ++i) {
        CheckExtraPath(config, country, country.rows[i], findings);
        CheckCountryCodes(country, country.rows[i], findings);
        CheckShadowed(config, country, i, earlierRows, findings);
        // Added only after its own check: a row already in the index would find itself and be
        // reported as shadowed by itself.
        earlierRows.Add(country.rows[i].values, i);
    }
    CheckCeUnused(config, country, findings);
}

} // namespace qvtool
