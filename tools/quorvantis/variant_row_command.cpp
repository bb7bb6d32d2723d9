#include <cstdio>

#include "config/cust_config.h"
#include "config/oem_vendor_country.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/decision/customization.h"
#include "tools/quorvantis/decision/decision_steps.h"
#include "tools/quorvantis/variants/variant_record.h"

namespace qvtool {

// One variant: "variants" runs this in a fresh process whose environment
// holds the variant's facts, so that the library loads as on such a device.
int RunVariantRow(const Invocation &invocation)
{
    CustConfig &config = CustConfig::Instance();
    const bool explain = invocation.Has("--explain");
    const Customization decision = DecideCustomization(config, invocation.operands, explain);
    VariantRow row;
    row.board = decision.board;
    row.vendorCountry = decision.vendorCountry;
    row.storedVendorCountry.known = quorvantis::ReadOemVendorCountry(row.storedVendorCountry.value) == 0;
    row.locale = PropertyFact("persist.sys.locale");
    row.ce = PropertyFact("ro.config.ce_authenticate");
    row.country = decision.country;
    row.mode = ModeKey(decision.mode);
    row.subdirectory = decision.subdirectory;
    row.files = decision.files;
    if (explain) {
        row.steps = DecisionSteps(config, decision);
    }
    fputs(EncodeRow(row).c_str(), stdout);
    return 0;
}

} // namespace qvtool
