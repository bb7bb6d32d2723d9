/*
 * Runs the checks one after another on the same configuration and country XML, gathering their
 * results in a single Findings; the call order sets the report order.
 */
#include "tools/quorvantis/checks.h"

namespace qvtool {

void CheckImage(CustConfig &config, const CountryXml &country, Findings &findings)
{
    CheckXmlFiles(config, country, findings);
    CheckPathGroup(config, country, findings);
    CheckRegionTable(config, country, findings);
    CheckEmptyExtraPaths(config, country, findings);
    CheckBoardNode(config, country, findings);
    CheckCeList(country, findings);
    CheckParamDirs(config, country, findings);
}

} // namespace qvtool
