#include <cstdio>
#include <cstdlib>

#include "config/cust_config.h"
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/image/parser_library_probe.h"

namespace qvtool {

// Reads the image as the library does and reports what will go wrong. Exit
// status 1 when there is an error (with --strict, a warning too), else 0.
int RunCheck(const Invocation &invocation)
{
    const bool json = invocation.Has("--json");
    const bool strict = invocation.Has("--strict");
    if (!invocation.operands.empty()) {
        fprintf(stderr, "quorvantis: check takes no arguments\n");
        return 2;
    }
    CustConfig &config = CustConfig::Instance();
    const CountryXml country = ReadCountryXml(config);
    Findings findings;
    CheckImage(config, country, findings);

    const char *image = getenv("QUORVANTIS_ROOT");
    const std::string report = json ? findings.Json(image != nullptr ? image : "") : findings.Text();
    fputs(report.c_str(), stdout);
    return findings.Errors() > 0 || (strict && findings.Warnings() > 0) ? 1 : 0;
}

} // namespace qvtool
