/*
 * Decides which customization mode applies: the region table or the CE parameter set. Init looks
 * for the table first and evaluates the CE rule only without one. That rule is a forcing property,
 * or else the current country's presence in the XML's list.
 */
#include <algorithm>

#include "common/cust_log_macros.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "xml/parse_xml.h"

// The region table and the CE list share the country XML; a PATH_GROUP
// anywhere in it makes the region table win for the life of the object.
void CustConfig::Init()
{
    if (isInited.exchange(true)) {
        return;
    }
    ParseXml countryXml(ceCountryXmlPath);
    if (countryXml.GetFirstNode("-TPATH_GROUP") == 0) {
        useExtraPath = true;
        return;
    }
    useCeParam = GetCeParamFlag();
}

bool CustConfig::GetCeParamFlag()
{
    std::string forced;
    if (MiscHelps::PropertyGetValue("ro.config.ce_authenticate", forced, "") && forced == "1") {
        CUST_LOG_INFO("ro.config.ce_authenticate is 1 to use ce param\n");
        return true;
    }
    std::vector<std::string> countries;
    // A list or country that cannot be read means no CE parameters.
    if (ParseCeCountrys(countries) != 0) {
        return false;
    }
    std::string countryId;
    if (GetCurCountryId(countryId) != 0) {
        return false;
    }
    // The match is whole and case-sensitive: locale "de-DE" yields "DE", which a listed "de" does
    // not match.
    return std::find(countries.begin(), countries.end(), countryId) != countries.end();
}

int CustConfig::ParseCeCountrys(std::vector<std::string> &countries)
{
    ParseXml countryXml(ceCountryXmlPath);
    if (countryXml.GetFirstNode("-TPROJECT_GROUP") != 0) {
        CUST_LOG_ERROR("get project_group node fail");
        return -1;
    }
    while (countryXml.GetChildrenNode("-TNV", true) == 0) {
        std::string country;
        if (countryXml.GetPropValue("ID", country) != 0) {
            CUST_LOG_ERROR("get id node value fail");
            // Countries already appended stay in the vector, but GetCeParamFlag ignores them on
            // -1, so one entry without an ID voids the list.
            return -1;
        }
        countries.push_back(country);
    }
    return 0;
}
