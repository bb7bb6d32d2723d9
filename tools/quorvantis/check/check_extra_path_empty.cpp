/*
 * Reports an error for each region table row with an empty extraPath, at that row's line. The
 * sample path in the message joins the root directly to the file name: a root of "/x" gives
 * "/x/audio_param.bin", with no folder of the row's own between them.
 */
#include "tools/quorvantis/check/checks.h"

namespace qvtool {

void CheckEmptyExtraPaths(CustConfig &config, const CountryXml &country, Findings &findings)
{
    const std::string root = config.GetRootPath();
    for (const TableRow &row : country.rows) {
        if (!row.values.extraPath.empty()) {
            continue;
        }
        findings.Error("extra-path-empty", country.path, row.line,
                       RowName(row.number) + " has an empty extraPath: a device it matches is handed paths such as " +
                           Quoted((root.empty() ? "<root>/" : root) + "/audio_param.bin") +
                           ", straight in the parameter root, and the library publishes an empty "
                           "vendor.audio.cust_extra_path, which turns off change detection: no later change "
                           "requests a restart of the audio server");
    }
}

} // namespace qvtool
