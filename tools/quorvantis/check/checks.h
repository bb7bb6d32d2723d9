#ifndef QUORVANTIS_TOOLS_CHECKS_H
#define QUORVANTIS_TOOLS_CHECKS_H

#include "config/cust_config.h"
#include "tools/quorvantis/check/check_findings.h"
#include "tools/quorvantis/image/country_tables.h"

namespace qvtool {

// The parts of check, each adding what it finds. They read the image through
// the library, as the audio services would, and write nothing.

// Every rule below, in the order check reports them.
void CheckImage(CustConfig &config, const CountryXml &country, Findings &findings);

// xml-unreadable, xml-malformed: the country XML and the product XML.
void CheckXmlFiles(CustConfig &config, const CountryXml &country, Findings &findings);
// row-incomplete, extra-path-unsafe, country-code, row-shadowed, ce-list-unused.
void CheckRegionTable(CustConfig &config, const CountryXml &country, Findings &findings);
// row-skipped, path-group-ignored, region-table-empty: what the library
// takes for the region table.
void CheckPathGroup(CustConfig &config, const CountryXml &country, Findings &findings);
// extra-path-empty: rows that hand out the parameter root itself.
void CheckEmptyExtraPaths(CustConfig &config, const CountryXml &country, Findings &findings);
// board-node-dangling, board-id-missing: the node the library reads.
void CheckBoardNode(CustConfig &config, const CountryXml &country, Findings &findings);
// ce-entry-incomplete, country-code: the CE country list.
void CheckCeList(const CountryXml &country, Findings &findings);
// property-store: a store the run could not use.
void CheckPropertyStore(Findings &findings);
// no-parameter-root, subdir-missing, file-missing.
void CheckParamDirs(CustConfig &config, const CountryXml &country, Findings &findings);

} // namespace qvtool

#endif
