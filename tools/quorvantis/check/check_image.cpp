/*
 * Runs the checks of an image one after another. They all add to the same Findings, so the order
 * of the calls is the order of the report.
 */
#include "tools/quorvantis/check/checks.h"

#include "tools/quorvantis/image/parser_library_probe.h"

namespace qvtool {

void CheckImage(CustConfig &config, const CountryXml &country, Findings &findings)
{
    CheckPropertyStore(findings);
    // Without the parser library every XML reads as absent: that is the
    // finding, not each file.
    std::string why;
    // When the load fails, why holds the reason, worded to continue the sentence in the finding
    // below.
    if (ParserLibraryLoads(why)) {
        CheckXmlFiles(config, country, findings);
    } else {
        findings.Error("parser-library", config.ceCountryXmlPath, 0,
                       "the XML parser library " + why +
                           ": the library reads this and every XML as absent, so no region table or CE list "
                           "applies, and every answer that depends on them is not the device's");
    }
    // The checks from here on run whether or not the parser library loads, so their findings can
    // follow the parser-library error.
    CheckPathGroup(config, country, findings);
    CheckRegionTable(config, country, findings);
    CheckEmptyExtraPaths(config, country, findings);
    CheckBoardNode(config, country, findings);
    CheckCeList(country, findings);
    CheckParamDirs(config, country, findings);
}

} // namespace qvtool
