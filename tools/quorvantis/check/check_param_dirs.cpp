/*
 * Works out which parameter subdirectories the image's settings can lead to, then looks on disk
 * whether each one exists under the parameter root and holds the files the default subdirectory
 * holds. ChoosableSubDirs gathers the candidates through Add, which merges repeats but keeps the
 * reason for each, and CheckParamDirs turns what is missing into findings. Without a parameter
 * root there is nothing to compare, so it reports that alone and stops.
 */
#include <algorithm>

#include "common/misc_helps.h"
#include "config/oem_vendor_country.h"
#include "config/param_mode.h"
#include "config/param_roots.h"
#include "config/vendor_param_dir.h"
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/check/row_values.h"
#include "tools/quorvantis/image/param_files.h"
#include "tools/quorvantis/output/joined.h"

namespace qvtool {
namespace {

const std::string DEFAULT_SUBDIR = quorvantis::DEFAULT_PARAM_DIR;

// A subdirectory the library can hand out, and what makes it do so.
struct Choice {
    std::string subDir;
    std::vector<std::string> chosenBy;
};

// Keeps one Choice per subdirectory in first-seen order: two rows naming "eu" give one Choice with
// two reasons, so a missing "eu" is reported once and names both rows.
void Add(std::vector<Choice> &choices, const std::string &subDir, const std::string &chosenBy)
{
    auto found = std::find_if(choices.begin(), choices.end(), [&](const Choice &c) { return c.subDir == subDir; });
    if (found == choices.end()) {
        choices.push_back({subDir, {chosenBy}});
    } else {
        found->chosenBy.push_back(chosenBy);
    }
}

// In region-table mode only the table and its default decide; otherwise the
// CE set, the stored vendor country's set and the default. Unsafe and empty
// extra paths are reported on their own and not followed.
std::vector<Choice> ChoosableSubDirs(CustConfig &config, const CountryXml &country)
{
    std::vector<Choice> choices;
    if (config.useExtraPath) {
        for (const TableRow &row : country.rows) {
            if (!row.values.extraPath.empty() && !LeavesParamRoot(row.values.extraPath)) {
                Add(choices, row.values.extraPath, RowName(row.number, row.line));
            }
        }
        // If a row already names the default subdirectory, this only adds a reason to that Choice.
        Add(choices, DEFAULT_SUBDIR, "the default (no row matches)");
        return choices;
    }
    Add(choices, DEFAULT_SUBDIR, "the default mode");
    // A list with at least one entry makes the CE subdirectory a candidate even when the flag is
    // false; an empty list does not.
    if (config.GetCeParamFlag() || (country.ceListRead && !country.ceEntries.empty())) {
        Add(choices, quorvantis::CE_PARAM_DIR, "the CE mode");
    }
    std::string vendorCountry;
    // Zero means the read succeeded. A stored country without a directory of its own gives a null
    // pointer and adds no candidate.
    if (quorvantis::ReadOemVendorCountry(vendorCountry) == 0) {
        if (const char *subDir = quorvantis::FindVendorParamDir(vendorCountry)) {
            Add(choices, subDir, "the stored vendor country " + Quoted(vendorCountry));
        }
    }
    return choices;
}

std::string AllRoots()
{
    std::vector<std::string> roots(std::begin(PARAM_ROOTS), std::end(PARAM_ROOTS));
    return Joined(roots, ", ");
}

} // namespace

void CheckParamDirs(CustConfig &config, const CountryXml &country, Findings &findings)
{
    const std::string root = config.GetRootPath();
    if (root.empty()) {
        findings.Error("no-parameter-root", PARAM_ROOTS[0], 0,
                       "none of the parameter roots " + AllRoots() +
                           " is a readable directory: the library hands every file name back unchanged");
        return;
    }
    const std::vector<std::string> defaults = FilesIn(root + DEFAULT_SUBDIR + "/");
    for (const Choice &choice : ChoosableSubDirs(config, country)) {
        const std::string dir = root + choice.subDir + "/";
        if (!MiscHelps::IsFileExist(dir, true)) {
            findings.Error("subdir-missing", dir, 0,
                           Quoted(choice.subDir) + " is chosen by " + Joined(choice.chosenBy, ", ") +
                               ", but it is not a directory: a device given it is handed paths to files that do "
                               "not exist");
            // Going on would add a file-missing warning for each default file in a directory
            // already reported as missing.
            continue;
        }
        if (choice.subDir == DEFAULT_SUBDIR) {
            continue;
        }
        // The comparison runs one way: with a.bin in the default and b.bin only in the chosen
        // subdirectory, a.bin is reported and b.bin is not.
        for (const std::string &name : defaults) {
            if (!MiscHelps::IsFileExist(dir + name, false)) {
                findings.Warning("file-missing", dir + name, 0,
                                 DEFAULT_SUBDIR + "/ has " + name + ", " + choice.subDir +
                                     "/ does not: a device given " + Quoted(choice.subDir) + " by " +
                                     Joined(choice.chosenBy, ", ") + " is handed a path to nothing");
            }
        }
    }
}

} // namespace qvtool
