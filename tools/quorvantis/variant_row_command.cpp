#include <cstdio>

#include "config/cust_config.h"
#include "config/vendor_param_dir.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/customization.h"
#include "tools/quorvantis/variant_record.h"

namespace qvtool {

// One variant: "variants" runs this in a fresh process whose environment
// holds the variant's facts, so that the library loads as on such a device.
int RunVariantRow(const Invocation &invocation)
{
    const Customization decision = DecideCustomization(CustConfig::Instance(), invocation.operands);
    VariantRow row;
    row.board = decision.board;
    row.vendorCountry = decision.vendorCountry;
    row.storedVendorCountry.known = quorvantis::ReadStoredVendorCountry(row.storedVendorCountry.value);
    row.locale = PropertyFact("persist.sys.locale");
    row.ce = PropertyFact("ro.config.ce_authenticate");
    row.mode = ModeKey(decision.mode);
    row.subdirectory = decision.subdirectory;
    row.files = decision.files;
    fputs(EncodeRow(row).c_str(), stdout);
    return 0;
}

} // namespace qvtool
