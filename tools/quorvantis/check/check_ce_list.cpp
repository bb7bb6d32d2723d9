/*
 * Checks the IDs of the CE list. An entry without an ID is an error, since it costs the whole
 * list; an ID that is not the country of a locale is a warning for that entry alone.
 */
#include "config/region_wildcard.h"
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/check/row_values.h"

namespace qvtool {

void CheckCeList(const CountryXml &country, Findings &findings)
{
    const CeEntry &unread = country.unreadCeEntry;
    // A number of 0 means that no entry stopped the list from being read.
    if (unread.number > 0) {
        findings.Error("ce-entry-incomplete", country.path, unread.line,
                       "entry " + std::to_string(unread.number) + " of the CE list" +
                           " lacks ID: the library then uses none of the list, so no country selects the CE "
                           "parameter set");
    }
    for (const CeEntry &entry : country.ceEntries) {
        if (IsLocaleCountry(entry.id)) {
            continue;
        }
        const bool wildcard = entry.id == REGION_WILDCARD || IsMiscasedWildcard(entry.id);
        // Empty when no locale yields the ID, and the warning then says that the entry selects no
        // device; otherwise the text names the locales that do.
        const std::string locales = LocalesGiving(entry.id);
        findings.Warning("country-code", country.path, entry.line,
                         "entry " + std::to_string(entry.number) + " of the CE list has ID " + Quoted(entry.id) +
                             (wildcard ? " (the CE list has no wildcard)" : "") +
                             (locales.empty() ? ", which no locale gives (the part after a locale's last hyphen "
                                                "never holds one): it selects no device"
                                              : ": " + locales + ", so it selects only devices with such a locale"));
    }
}

} // namespace qvtool
