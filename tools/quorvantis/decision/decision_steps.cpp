#include "tools/quorvantis/decision/decision_steps.h"

#include "config/oem_vendor_country.h"
#include "config/vendor_param_dir.h"
#include "tools/quorvantis/decision/ce_reason.h"

namespace qvtool {
namespace {

std::string Quoted(const std::string &value)
{
    return "\"" + value + "\"";
}

std::string DeviceValue(const Fact &fact)
{
    if (!fact.known) {
        return "(none)";
    }
    return fact.value.empty() ? "\"\"" : fact.value;
}

std::string RowValue(const std::string &value)
{
    return value.empty() ? "\"\"" : value;
}

std::vector<std::string> RegionTableSteps(const Customization &facts)
{
    const RegionTrace &trace = facts.region;
    std::vector<std::string> steps;
    if (!trace.tableRead) {
        steps.push_back("region table: row " + std::to_string(trace.rowCount + 1) +
                        " cannot be read, so none of the table is used: " + Quoted(facts.subdirectory));
        return steps;
    }
    steps.push_back("region table: " + std::to_string(trace.rowCount) + (trace.rowCount == 1 ? " row" : " rows"));
    if (!trace.vendorCountryRead) {
        steps.push_back("vendor country: cannot be read, so no row is tried: " + Quoted(facts.subdirectory));
        return steps;
    }
    steps.push_back("vendor country: " + facts.vendorCountry.value);
    for (const RowTrial &trial : trace.trials) {
        const std::string row = "row " + std::to_string(trial.number) + ": ";
        if (trial.failedAttribute.empty()) {
            steps.push_back(row + "matches: " + Quoted(trial.row.extraPath));
        } else {
            steps.push_back(row + trial.failedAttribute + " " + RowValue(trial.rowValue) + " \u2260 " +
                            DeviceValue(trial.deviceValue));
        }
    }
    if (trace.matchedRow == 0) {
        steps.push_back("no row matches: " + Quoted(facts.subdirectory));
    }
    return steps;
}

std::vector<std::string> OtherModeSteps(CustConfig &config, const Customization &facts)
{
    std::vector<std::string> steps;
    const bool ce = facts.mode == quorvantis::ParamMode::CE;
    const std::string reason = CeReason(config, facts, ce);
    const std::string forced = "ro.config.ce_authenticate is 1";
    if (reason == forced) {
        steps.push_back("CE: " + forced + ": " + Quoted(facts.subdirectory));
        return steps;
    }
    steps.push_back("CE: ro.config.ce_authenticate is not 1, and " + reason +
                    (ce ? ": " + Quoted(facts.subdirectory) : ": not in force"));
    if (ce) {
        return steps;
    }
    std::string stored;
    if (quorvantis::ReadOemVendorCountry(stored) != 0) {
        steps.push_back("vendor-country table: the vendor country cannot be read");
    } else if (const char *subDir = quorvantis::FindVendorParamDir(stored)) {
        steps.push_back("vendor-country table: the stored value " + stored + " has the entry " + Quoted(subDir));
        return steps;
    } else {
        steps.push_back("vendor-country table: the stored value " + stored + " has no entry");
    }
    steps.push_back("default: " + Quoted(facts.subdirectory));
    return steps;
}

} // namespace

std::vector<std::string> DecisionSteps(CustConfig &config, const Customization &facts)
{
    if (facts.mode == quorvantis::ParamMode::REGION_TABLE) {
        return RegionTableSteps(facts);
    }
    return OtherModeSteps(config, facts);
}

} // namespace qvtool
