#include "common/cust_log_macros.h"
#include "config/cust_config.h"
#include "config/region_wildcard.h"
#include "xml/parse_xml.h"

namespace {
// A constant, not std::string: the extra path is chosen while the library
// loads, possibly before this file's dynamic initializers have run.
constexpr const char *DEFAULT_EXTRA_PATH = "normal";

bool FieldMatches(const std::string &rowValue, const std::string &deviceValue)
{
    return rowValue == REGION_WILDCARD || rowValue == deviceValue;
}
} // namespace

// Rows read before a faulty one stay in infos; the caller decides what a
// partial table is worth.
int CustConfig::ParseParamRegion(std::vector<ParamRegionInfo> &infos)
{
    ParseXml countryXml(ceCountryXmlPath);
    if (countryXml.GetFirstNode("-TPATH_GROUP") != 0) {
        CUST_LOG_ERROR("get path_group node fail");
        return -1;
    }
    while (countryXml.GetChildrenNode("-TNV", true) == 0) {
        ParamRegionInfo row;
        if (countryXml.GetPropValue("boardId", row.boardId) != 0) {
            CUST_LOG_ERROR("get boardId node value fail");
            return -1;
        }
        if (countryXml.GetPropValue("vendorCountry", row.vendorCountry) != 0) {
            CUST_LOG_ERROR("get vendorCountry node value fail");
            return -1;
        }
        if (countryXml.GetPropValue("countryId", row.countryId) != 0) {
            CUST_LOG_ERROR("get countryId node value fail");
            return -1;
        }
        if (countryXml.GetPropValue("extraPath", row.extraPath) != 0) {
            CUST_LOG_ERROR("get extraPath node value fail");
            return -1;
        }
        CUST_LOG_INFO("boardId is %{public}s vendorCountry is %{public}s countryId is %{public}s extraPath is "
                      "%{public}s",
                      row.boardId.c_str(), row.vendorCountry.c_str(), row.countryId.c_str(), row.extraPath.c_str());
        infos.push_back(row);
    }
    return 0;
}

bool CustConfig::MatchExtraPath(const ParamRegionInfo &info, const std::string &boardId,
                                const std::string &vendorCountry, const std::string &countryId)
{
    if (!FieldMatches(info.boardId, boardId)) {
        CUST_LOG_INFO("info.boardId is %{public}s, boardId is %{public}s", info.boardId.c_str(), boardId.c_str());
        return false;
    }
    if (!FieldMatches(info.vendorCountry, vendorCountry)) {
        CUST_LOG_INFO("info.vendorCountry is %{public}s, vendorCountry is %{public}s", info.vendorCountry.c_str(),
                      vendorCountry.c_str());
        return false;
    }
    if (!FieldMatches(info.countryId, countryId)) {
        CUST_LOG_INFO("info.countryId is %{public}s, countryId is %{public}s", info.countryId.c_str(),
                      countryId.c_str());
        return false;
    }
    return true;
}

// The table is read before any device fact, and the facts in the order
// country, vendor country, board identifier. A missing country or board
// identifier narrows the match to wildcard rows; a missing vendor country
// gives up.
std::string CustConfig::GetExtraPath()
{
    std::vector<ParamRegionInfo> rows;
    if (ParseParamRegion(rows) != 0) {
        return DEFAULT_EXTRA_PATH;
    }
    std::string countryId;
    if (GetCurCountryId(countryId) != 0) {
        CUST_LOG_ERROR("GetCurCountryId failed");
    }
    std::string vendorCountry;
    if (GetVendorCountry(vendorCountry) != 0) {
        return DEFAULT_EXTRA_PATH;
    }
    std::string boardId;
    if (GetBoardId(boardId) != 0) {
        CUST_LOG_ERROR("GetBoardId failed");
    }
    for (const ParamRegionInfo &row : rows) {
        if (MatchExtraPath(row, boardId, vendorCountry, countryId)) {
            CUST_LOG_INFO("GetExtraPath extraPath is %{public}s", row.extraPath.c_str());
            return row.extraPath;
        }
    }
    return DEFAULT_EXTRA_PATH;
}
