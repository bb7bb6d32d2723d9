#ifndef QUORVANTIS_TOOLS_VARIANT_RECORD_H
#define QUORVANTIS_TOOLS_VARIANT_RECORD_H

#include <istream>
#include <string>
#include <vector>

#include "tools/quorvantis/decision/customization.h"

namespace qvtool {

// What one variant run reports: the four facts as the library read them,
// the decision, and each name's parameter path.
struct VariantRow {
    Fact board;
    Fact vendorCountry;       // as the library reads it: demo/ rewritten to qz/
    Fact storedVendorCountry; // as stored in OEM item 18
    Fact locale;
    Fact ce;
    Fact country; // as the library takes it from the locale
    std::string mode;
    std::string subdirectory;
    std::vector<FilePaths> files;
    std::vector<std::string> steps; // the decision step by step, when asked for
};

// One field as a line: "=" and the value with "\" and line ends escaped,
// or "?" for an unknown value.
std::string EncodeField(const Fact &fact);
// The next line as a field; false at the end or on a line of another form.
bool DecodeField(std::istream &in, Fact &fact);

// The row as the variant run hands it to "variants": one line a field.
std::string EncodeRow(const VariantRow &row);
// The row back, the files named by names; false when text is not a whole row.
bool DecodeRow(const std::string &text, const std::vector<std::string> &names, VariantRow &row);

} // namespace qvtool

#endif
