#ifndef QUORVANTIS_TOOLS_COUNTRY_TABLES_H
#define QUORVANTIS_TOOLS_COUNTRY_TABLES_H

#include <string>
#include <vector>

#include "config/cust_config.h"
#include "tools/quorvantis/image/xml_outline.h"

namespace qvtool {

// A row as the library read it, numbered from 1 in the library's order, with
// its line when the text agrees with the library about which element it is.
struct TableRow {
    int number = 0;
    int line = 0; // 0 when unknown
    CustConfig::ParamRegionInfo values;
};

// The row the library could not read, after the rows it could.
struct UnreadRow {
    int number = 0; // 0: the library read the whole table
    int line = 0;
    std::vector<std::string> missing; // attributes, when the text shows which
};

struct CeEntry {
    int number = 0;
    int line = 0;
    std::string id;
};

// The country XML as the library reads it, with lines from its text.
struct CountryXml {
    std::string path;      // device path
    bool present = false;  // a readable regular file
    bool opens = false;    // the parser library opens it
    XmlOutline outline;
    std::vector<TableRow> rows; // the region table, in region-table mode
    UnreadRow unreadRow;
    bool ceListRead = false;    // ParseCeCountrys succeeded
    std::vector<CeEntry> ceEntries;
    CeEntry unreadCeEntry;      // number 0 unless an entry lacks its ID
};

CountryXml ReadCountryXml(CustConfig &config);

// "row 3 at line 8", or "row 3" when the line is unknown; the row a finding
// is filed at is named by its number alone.
std::string RowName(int number, int line = 0);

} // namespace qvtool

#endif
