#include "tools/quorvantis/report/region_decision.h"

namespace qvtool {

int DecidingRow(CustConfig &config, const CountryXml &country, const VariantRow &variant)
{
    if (variant.mode != "region-table" || country.unreadRow.number != 0 || !variant.vendorCountry.known) {
        return 0;
    }
    // An unknown board or country is matched as the library matches it: empty.
    for (const TableRow &row : country.rows) {
        if (config.MatchExtraPath(row.values, variant.board.value, variant.vendorCountry.value,
                                  variant.country.value)) {
            return row.number;
        }
    }
    return 0;
}

} // namespace qvtool
