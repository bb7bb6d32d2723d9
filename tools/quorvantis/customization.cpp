#include "tools/quorvantis/customization.h"

#include <climits>
#include <cstring>

#include "common/misc_helps.h"

namespace qvtool {
namespace {

std::string FullPath(void (*exported)(char *, size_t), const std::string &name)
{
    char buffer[PATH_MAX] = {};
    if (name.size() >= sizeof(buffer)) {
        return "(name too long)";
    }
    memcpy(buffer, name.c_str(), name.size());
    exported(buffer, sizeof(buffer));
    return buffer;
}

std::string Mode(const CustConfig &config, const std::string &subdirectory)
{
    if (config.useExtraPath) {
        return "region-table";
    }
    if (config.useCeParam) {
        return "ce";
    }
    // Every entry of the vendor-country table names a set other than "normal".
    return subdirectory != "normal" ? "vendor-country" : "default";
}

} // namespace

Customization DecideCustomization(CustConfig &config, const std::vector<std::string> &names)
{
    Customization result;
    result.board.known = config.GetBoardId(result.board.value) == 0;
    result.vendorCountry.known = config.GetVendorCountry(result.vendorCountry.value) == 0;
    result.country.known = config.GetCurCountryId(result.country.value) == 0;
    result.root = config.GetRootPath();
    // This evaluation also leaves the fresh CE decision in useCeParam.
    result.subdirectory = config.GetParamExtraPath();
    result.mode = Mode(config, result.subdirectory);
    for (const std::string &name : names) {
        FilePaths file;
        file.name = name;
        file.configuration = FullPath(GetCustXmlPath, name);
        file.path = FullPath(GetCustParamPath, name);
        // Without a parameter root the name comes back as given: a host path,
        // not one in the image.
        file.exists = !file.path.empty() && file.path[0] == '/' && MiscHelps::IsFileExist(file.path, false);
        result.files.push_back(file);
    }
    return result;
}

std::string ModeLabel(const std::string &mode)
{
    if (mode == "region-table") {
        return "region table";
    }
    if (mode == "ce") {
        return "CE";
    }
    if (mode == "vendor-country") {
        return "vendor country";
    }
    return mode;
}

Fact PropertyFact(const std::string &key)
{
    Fact fact;
    fact.known = MiscHelps::PropertyGetValue(key, fact.value, "");
    return fact;
}

} // namespace qvtool
