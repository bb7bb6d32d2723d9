#include "tools/quorvantis/decision/ce_reason.h"

#include "common/misc_helps.h"
#include "tools/quorvantis/output/joined.h"
#include "xml/parse_xml.h"

namespace qvtool {
namespace {

bool CeForcedByProperty()
{
    std::string value;
    return MiscHelps::PropertyGetValue("ro.config.ce_authenticate", value, "") && value == "1";
}

} // namespace

std::string CeReason(CustConfig &config, const Customization &facts, bool inForce)
{
    if (inForce && CeForcedByProperty()) {
        return "ro.config.ce_authenticate is 1";
    }
    std::vector<std::string> countries;
    if (config.ParseCeCountrys(countries) != 0) {
        // The library fails alike on a missing list and on an unreadable entry.
        return ParseXml(config.ceCountryXmlPath).GetFirstNode("-TPROJECT_GROUP") == 0
            ? "an entry of the CE country list cannot be read (quorvantis check names it), so the library uses "
              "none of the list"
            : "there is no CE country list";
    }
    if (!facts.country.known) {
        return "the locale has no country";
    }
    const std::string list = " the CE list (" + Joined(countries, " ") + ")";
    return "the country " + facts.country.value + (inForce ? " is on" : " is not on") + list;
}

} // namespace qvtool
