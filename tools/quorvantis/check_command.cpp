#include <cstdio>
#include <cstdlib>

#include "config/cust_config.h"
#include "tools/quorvantis/checks.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {

// Reads the image as the library does and reports what will go wrong. Exit
// status 1 when there is an error (with --strict, a warning too), else 0.
int RunCheck(const std::vector<std::string> &operands)
{
    bool json = false;
    bool strict = false;
    for (const std::string &operand : operands) {
        if (operand == "--json") {
            json = true;
        } else if (operand == "--strict") {
            strict = true;
        } else {
            fprintf(stderr, "quorvantis: check takes --json and --strict, not %s\n", operand.c_str());
            return 2;
        }
    }
    CustConfig &config = CustConfig::Instance();
    const CountryXml country = ReadCountryXml(config);
    Findings findings;
    CheckXmlFiles(config, country, findings);
    CheckRegionTable(config, country, findings);
    CheckCeList(country, findings);
    CheckParamDirs(config, country, findings);

    const char *image = getenv("QUORVANTIS_ROOT");
    const std::string report = json ? findings.Json(image != nullptr ? image : "") : findings.Text();
    fputs(report.c_str(), stdout);
    return findings.Errors() > 0 || (strict && findings.Warnings() > 0) ? 1 : 0;
}

} // namespace qvtool
