#ifndef QUORVANTIS_TOOLS_SHADOWING_ROWS_H
#define QUORVANTIS_TOOLS_SHADOWING_ROWS_H

#include <array>
#include <map>
#include <string>
#include <vector>

#include "config/cust_config.h"

namespace qvtool {

// The earlier rows that may match every device a row matches, found without
// a pass over all of them: such a row holds, in each of boardId,
// vendorCountry and countryId, the same value or the wildcard. Rows are
// added in table order; only the first of equal rows is kept, since a later
// copy is never the first to match.
class ShadowingRows {
public:
    // Indices of the rows added so far that may shadow row, in table order;
    // at most eight, one per choice of value or wildcard in each field.
    std::vector<size_t> Candidates(const CustConfig::ParamRegionInfo &row) const;
    void Add(const CustConfig::ParamRegionInfo &row, size_t index);

private:
    using Key = std::array<std::string, 3>;
    std::map<Key, size_t> first_;
};

} // namespace qvtool

#endif
