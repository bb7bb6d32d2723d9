#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/variants/environment.h"

namespace qvtool {

// The restart found the store and left it unused (environment.cpp): the
// library then reads no property of the image.
void CheckPropertyStore(Findings &findings)
{
    const UnusedStore unused = UnusedPropertyStore();
    if (unused.problem.empty()) {
        return;
    }
    findings.Error("property-store", unused.file, 0,
                   "the property store " + unused.problem +
                       ": the tool reads it as no store, so every property the image sets "
                       "(persist.sys.locale, ro.config.ce_authenticate, ...) is unset in this check");
}

} // namespace qvtool
