// The commands of the program: the one place that names each command, so
// that the command line and its usage know none of them.
#include "tools/quorvantis/cli/command_table.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {

// Row order shows: the usage lists rows in this order, a group's error names its members in it,
// and of two equally near spellings the earlier is suggested. The parser goes by the options
// string alone, while the synopsis is only printed, so a new option belongs in both. A group
// member's name holds exactly one blank, as TakeCommand joins two words with one. Options are
// recognised before the command is known, so an option used in several rows must take a value in
// all of them or in none. A row with a null summary can still be run by its name.
const CommandInfo COMMANDS[] = {
    {"inspect", RunInspect, false, "--json", "[--json] [NAME...]",
     "device facts, customization mode and why, parameter root and subdirectory,\n"
     "version, and the configuration and parameter paths of each NAME"},
    {"variants", RunVariants, false, "--board=, --vendor=, --locale=, --ce=, --from= --all-files --explain --json",
     "[--board LIST] [--vendor LIST] [--locale LIST] [--ce LIST] [--from FILE] [--all-files] [--explain] "
     "[--json] [NAME...]",
     "the library's decision for every combination of the values given (comma-separated;\n"
     "given again, a list grows; a fact not given keeps the image's value), or for each\n"
     "row of the CSV FILE with the header board,vendor_country,locale,ce; the parameter\n"
     "path of each NAME (with --all-files, of every file in any parameter folder too);\n"
     "with --explain, the decision step by step in the library's order"},
    {"diff", RunDiff, false, "--board=, --vendor=, --locale=, --ce=, --from= --json",
     "OLD NEW [--board LIST] [--vendor LIST] [--locale LIST] [--ce LIST] [--from FILE] [--json]",
     "the variants, as variants takes them, on both images: which changed mode, subdirectory\n"
     "or a file's existence, and which region rows and CE entries were added, removed or\n"
     "changed; exit status 0 when nothing changed, 1 when anything did, 2 on trouble"},
    {"identity", RunIdentity, false, "--json", "[--json]",
     "board id, vendor country and country, each with its source"},
    {"check", RunCheck, false, "--json --strict", "[--json] [--strict]",
     "what will go wrong on the image, one finding a line; exit status 1 on an error\n"
     "(with --strict, on a warning too)"},
    {"report", RunReport, false, "--board= --vendor= --locale= --ce= --from= -o=",
     "[--board LIST] [--vendor LIST] [--locale LIST] [--ce LIST] [--from FILE] -o FILE.html",
     "one HTML page of the image for the variants given as for variants: every file of\n"
     "every variant (its folder, and whether it exists), the region table with the\n"
     "variants each row decides, and check's findings"},
    {"xml-path", RunXmlPath, false, "", "NAME", "full path of configuration file NAME under the parameter root"},
    {"refresh", RunRefresh, true, "", "[KEY=VALUE...]",
     "set the given properties (as a settings change would), then re-evaluate\n"
     "the customization and tell whether an audio-server restart was requested"},
    {"prop get", RunPropGet, false, "", "KEY", "value of a system property"},
    {"prop set", RunPropSet, true, "", "KEY VALUE", "set a system property in the image's store"},
    {"oem read", RunOemRead, false, "", "ID[:SUBID] SIZE", "hex dump of SIZE bytes of OEM item ID (sub-item SUBID)"},
    {"oem write", RunOemWrite, true, "--text=", "ID[:SUBID] (HEX | --text TEXT)",
     "store the bytes given in hex, or the bytes of TEXT, as the item"},
    {"calib read", RunCalibRead, false, "", "DEVICE", "the calibration block of DEVICE (spk, rcv1 or rcv2) in hex"},
    {"calib write", RunCalibWrite, true, "", "DEVICE HEX", "store the 24-byte block given in hex as DEVICE's calibration"},
    {"calib dump", RunCalibDump, false, "", "", "both stored calibration records: versions and all three blocks"},
    {"help", RunHelp, false, "", "[COMMAND]", "this text, or the usage of COMMAND"},
    // One variant of "variants", run by it in the variant's environment.
    {"variant-row", RunVariantRow, false, "--explain", "[--explain] [NAME...]", nullptr},
    // The country tables and file names of the image, for "diff".
    {"image-tables", RunImageTables, false, "", "", nullptr},
    // The manual page quorvantis(1), written when the tool is built.
    {"man-page", RunManPage, false, "", "", nullptr},
};
// Has to stand in the file that defines the array: the header declares COMMANDS without a size,
// and sizeof cannot be applied to that. The value follows the rows by itself, and being a constant
// expression it is set before any initializer runs, which the early restart step relies on. The
// header's extern declarations also matter here, since a const object at namespace scope would
// otherwise be private to this file.
const size_t COMMAND_COUNT = sizeof(COMMANDS) / sizeof(COMMANDS[0]);

} // namespace qvtool
