#ifndef QUORVANTIS_TOOLS_CUSTOMIZATION_H
#define QUORVANTIS_TOOLS_CUSTOMIZATION_H

#include <string>
#include <vector>

#include "config/cust_config.h"

namespace qvtool {

// A device fact as the library reads it; unknown when it cannot be read.
struct Fact {
    bool known = false;
    std::string value;
};

struct FilePaths {
    std::string name;
    std::string configuration; // as GetCustXmlPath gives it
    std::string path;          // the parameter path, as GetCustParamPath gives it
    bool exists = false;       // the parameter file is in the image
};

// The library's decision for the device the process runs on.
struct Customization {
    Fact board;
    Fact vendorCountry;
    Fact country;
    std::string root;         // the parameter root, empty when there is none
    std::string subdirectory;
    std::string mode;         // "region-table", "ce", "vendor-country" or "default"
    std::vector<FilePaths> files;
};

Customization DecideCustomization(CustConfig &config, const std::vector<std::string> &names);

// The mode as the text reports name it: "region table", "CE", ...
std::string ModeLabel(const std::string &mode);

// A property's value; unknown when unset or empty, as the library sees it.
Fact PropertyFact(const std::string &key);

} // namespace qvtool

#endif
