#ifndef QUORVANTIS_TOOLS_IMAGE_TABLES_H
#define QUORVANTIS_TOOLS_IMAGE_TABLES_H

#include <string>
#include <vector>

#include "tools/quorvantis/image/country_tables.h"

namespace qvtool {

// What of an image the diff compares besides its variants: the country
// tables as the library reads them, with their lines, and the file names of
// its parameter folders.
struct ImageTables {
    std::string root; // the parameter root, empty when there is none
    std::vector<std::string> fileNames;
    bool regionTable = false; // the library is in region-table mode
    std::vector<TableRow> rows;
    std::vector<CeEntry> ceEntries;
};

// The tables of the image the process runs on.
ImageTables ReadImageTables(CustConfig &config);

std::string EncodeImageTables(const ImageTables &tables);
bool DecodeImageTables(const std::string &text, ImageTables &tables);

// The tables of image, read by a fresh process of this program on that
// image, as the library loads there; its scratch state goes below dir.
// False with error set when the run fails.
bool ReadImageTablesOf(const std::string &image, const std::string &dir, ImageTables &tables, std::string &error);

} // namespace qvtool

#endif
