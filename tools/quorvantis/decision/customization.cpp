#include "tools/quorvantis/decision/customization.h"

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

// The first attribute that fails, through the library's own matching: a
// field given the row's own value always matches, so each test isolates one.
RowTrial TryRow(CustConfig &config, int number, const CustConfig::ParamRegionInfo &row, const Customization &facts)
{
    RowTrial trial;
    trial.number = number;
    trial.row = row;
    const std::string &board = facts.board.value;
    const std::string &vendor = facts.vendorCountry.value;
    const std::string &country = facts.country.value;
    if (config.MatchExtraPath(row, board, vendor, country)) {
        return trial;
    }
    if (!config.MatchExtraPath(row, board, row.vendorCountry, row.countryId)) {
        trial = {number, row, "boardId", row.boardId, facts.board};
    } else if (!config.MatchExtraPath(row, row.boardId, vendor, row.countryId)) {
        trial = {number, row, "vendorCountry", row.vendorCountry, facts.vendorCountry};
    } else {
        trial = {number, row, "countryId", row.countryId, facts.country};
    }
    return trial;
}

// The region-table step as GetExtraPath takes it: the table, then the
// vendor country (without it no row is tried), then the rows in order.
RegionTrace TraceRegionTable(CustConfig &config, const Customization &facts)
{
    RegionTrace trace;
    std::vector<CustConfig::ParamRegionInfo> rows;
    trace.tableRead = config.ParseParamRegion(rows) == 0;
    trace.rowCount = static_cast<int>(rows.size());
    trace.vendorCountryRead = facts.vendorCountry.known;
    if (!trace.tableRead || !trace.vendorCountryRead) {
        return trace;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        trace.trials.push_back(TryRow(config, static_cast<int>(i + 1), rows[i], facts));
        if (trace.trials.back().failedAttribute.empty()) {
            trace.matchedRow = static_cast<int>(i + 1);
            break;
        }
    }
    return trace;
}

} // namespace

Customization DecideCustomization(CustConfig &config, const std::vector<std::string> &names, bool traceRows)
{
    Customization result;
    result.board.known = config.GetBoardId(result.board.value) == 0;
    result.vendorCountry.known = config.GetVendorCountry(result.vendorCountry.value) == 0;
    result.country.known = config.GetCurCountryId(result.country.value) == 0;
    result.root = config.GetRootPath();
    // The library's own steps: this also leaves the fresh CE decision in useCeParam.
    const quorvantis::ParamModeDecision decision = quorvantis::DecideParamMode(config);
    result.mode = decision.mode;
    result.subdirectory = decision.mode == quorvantis::ParamMode::REGION_TABLE ? config.GetExtraPath()
                                                                                : decision.subDir;
    if (traceRows && decision.mode == quorvantis::ParamMode::REGION_TABLE) {
        result.region = TraceRegionTable(config, result);
    }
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

Fact PropertyFact(const std::string &key)
{
    Fact fact;
    fact.known = MiscHelps::PropertyGetValue(key, fact.value, "");
    return fact;
}

} // namespace qvtool
