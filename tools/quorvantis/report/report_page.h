#ifndef QUORVANTIS_TOOLS_REPORT_PAGE_H
#define QUORVANTIS_TOOLS_REPORT_PAGE_H

#include <cstddef>
#include <string>
#include <vector>

#include "tools/quorvantis/check/check_findings.h"
#include "tools/quorvantis/image/country_tables.h"
#include "tools/quorvantis/variants/variant_record.h"

namespace qvtool {

// What the report shows of one image.
struct ReportData {
    std::string image;              // the image's directory, as given
    std::string root;               // the parameter root, empty when there is none
    bool regionTable = false;       // the library is in region-table mode
    std::string countryXml;         // device path of the country XML
    std::vector<TableRow> rows;     // the region table as the library read it
    UnreadRow unreadRow;            // a row it could not read: it then uses none
    std::vector<std::string> files; // the matrix's columns
    size_t filesFound = 0;          // names found; files may hold fewer
    std::vector<VariantRow> variants;
    std::vector<int> decidingRows;  // per variant: the row that decided it, 0 for none
    std::vector<Finding> findings;
};

// One self-contained HTML page: a summary, the findings, the region table
// with the variants each row decides, and the matrix of variants x files.
// Anchors: finding-N, row-N, file-N and variant-N, numbered from 1.
std::string ReportPage(const ReportData &data);

// The folder of the parameter root a path lies in: "eu" for
// "/odm/etc/acdbdata/eu/a.bin" under "/odm/etc/acdbdata/"; the path itself
// when it is not under root.
std::string FolderOf(const std::string &path, const std::string &root);

} // namespace qvtool

#endif
