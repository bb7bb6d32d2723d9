#ifndef QUORVANTIS_TOOLS_REGION_DECISION_H
#define QUORVANTIS_TOOLS_REGION_DECISION_H

#include "config/cust_config.h"
#include "tools/quorvantis/image/country_tables.h"
#include "tools/quorvantis/variants/variant_record.h"

namespace qvtool {

// The number of the region-table row that decided the variant, by the
// library's own matching on the facts the variant's run read; 0 when no row
// did: outside region-table mode, with a table the library cannot read
// whole, without a vendor country, or when no row matches ("normal").
int DecidingRow(CustConfig &config, const CountryXml &country, const VariantRow &variant);

} // namespace qvtool

#endif
