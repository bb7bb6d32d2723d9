/*
 * Keeps the index of the first row for each triple of values and finds possible shadowing rows by
 * at most eight exact lookups.
 */
#include "tools/quorvantis/check/shadowing_rows.h"

#include <algorithm>

#include "config/region_wildcard.h"

namespace qvtool {

std::vector<size_t> ShadowingRows::Candidates(const CustConfig::ParamRegionInfo &row) const
{
    const std::string *fields[] = {&row.boardId, &row.vendorCountry, &row.countryId};
    std::vector<size_t> found;
    // Each bit replaces one field by the wildcard: 5 (binary 101) looks up wildcard,
    // vendorCountry, wildcard.
    for (unsigned wildcards = 0; wildcards < 8; ++wildcards) {
        Key key;
        bool repeated = false;
        for (size_t f = 0; f < 3; ++f) {
            const bool wildcard = (wildcards >> f & 1) != 0;
            // The wildcard itself has one spelling: the other choice repeats it.
            repeated = repeated || (wildcard && *fields[f] == REGION_WILDCARD);
            key[f] = wildcard ? REGION_WILDCARD : *fields[f];
        }
        if (repeated) {
            continue;
        }
        const auto hit = first_.find(key);
        if (hit != first_.end()) {
            found.push_back(hit->second);
        }
    }
    // Hits arrive in bit order, but callers need the earliest row first.
    std::sort(found.begin(), found.end());
    return found;
}

void ShadowingRows::Add(const CustConfig::ParamRegionInfo &row, size_t index)
{
    // emplace leaves an existing entry alone, so the lowest index stays.
    first_.emplace(Key {row.boardId, row.vendorCountry, row.countryId}, index);
}

} // namespace qvtool
