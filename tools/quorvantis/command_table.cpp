/*
 * Keeps the commands as one constant table and finds rows in it by name, by group or by option,
 * with a linear scan from the first row. Blanks and trailing marks inside the strings carry
 * meaning, so the rows and the lookups must follow the same spelling rules. TakeCommand tries the
 * first word as a group, then as a whole name, and when both fail uses Nearest for a suggestion.
 * The row pointers handed out point into the table and stay valid for the whole run.
 */
#include "tools/quorvantis/command_table.h"

#include <algorithm>
#include <cstring>

#include "tools/quorvantis/commands.h"

namespace qvtool {

// In the options column the end of each token decides the parsing: "--json" is a flag, "--from="
// takes one value, and "--board=," takes a list that grows when given again. Line breaks in a
// summary are kept by the usage, which indents each line. The third column sets the "*" in the
// usage and the closing sentence of a command's own usage, so it must match what the function
// does.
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
// Counts the rows at compile time, so adding one needs no second edit.
const size_t COMMAND_COUNT = sizeof(COMMANDS) / sizeof(COMMANDS[0]);
// An array, not a std::string, so that it needs no initializer to run before it can be read.
const char GLOBAL_OPTIONS[] = "--root= --log -h --help --version";

namespace {

// Whether the blank-separated list names option; "=" after it marks a
// value, "=," a list of values.
bool ListHas(const char *list, const std::string &option, bool &takesValue, bool *isList = nullptr)
{
    // Walks the list token by token in place, with no copies; an empty list gives false at once.
    for (const char *p = list; *p != '\0';) {
        const char *end = p + strcspn(p, " ");
        size_t length = static_cast<size_t>(end - p);
        // The length test comes first so that p[length - 2] is not read before the token's start.
        const bool listed = length > 1 && p[length - 2] == '=' && p[length - 1] == ',';
        const bool valued = listed || (length > 0 && p[length - 1] == '=');
        const size_t nameLength = length - (listed ? 2 : valued ? 1 : 0);
        // Sizes must agree before characters are compared, so "--js" does not match "--json", nor
        // "--all-files-x" "--all-files".
        if (option.size() == nameLength && option.compare(0, option.size(), p, option.size()) == 0) {
            takesValue = valued;
            if (isList != nullptr) {
                *isList = listed;
            }
            return true;
        }
        // The last token ends at the terminator, and stepping one further would leave the string.
        p = *end == '\0' ? end : end + 1;
    }
    return false;
}

std::string FirstWord(const char *name)
{
    return std::string(name, strcspn(name, " "));
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
size_t Distance(const std::string &a, const std::string &b)
{
    // Filled row by row, since each cell needs the cells above, to the left and diagonally before
    // it. Sizes have one extra row and column for the empty prefix.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap builds on the cell two back in both directions, hence the tests for i and j
            // above 1. For "raed" and "read" it turns a distance of 2 into 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The listed name (or, within group, member) nearest to word, if near enough
// to be a slip of the keys.
std::string Nearest(const std::string &word, const std::string &group)
{
    std::string best;
    // One more than the largest distance accepted, so a word three edits away gets no suggestion.
    size_t bestDistance = 3;
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        const std::string name = COMMANDS[i].name;
        // Internal commands are not suggested, though Named still finds them.
        if (COMMANDS[i].summary == nullptr) {
            continue;
        }
        std::string candidate;
        if (group.empty()) {
            // Outside a group a member stands for its group: "calib read" offers "calib", and
            // meeting the same candidate again changes nothing.
            candidate = FirstWord(COMMANDS[i].name);
        } else if (name.compare(0, group.size() + 1, group + " ") == 0) {
            candidate = name.substr(group.size() + 1);
        } else {
            continue;
        }
        const size_t distance = Distance(word, candidate);
        // For "prop let" both "get" and "set" are one edit away, and "get" wins by standing first.
        // An empty word can get no suggestion, as no distance is below 0.
        if (distance < bestDistance && distance < word.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// "read, write" for the group "oem"; empty when word names no group.
std::string MemberNames(const std::string &word)
{
    std::string members;
    for (const CommandInfo *member : GroupMembers(word)) {
        // Drops the group's name and the blank after it: "oem read" loses four characters.
        members += (members.empty() ? "" : ", ") + std::string(member->name).substr(word.size() + 1);
    }
    return members;
}

const CommandInfo *Named(const std::string &name)
{
    // Exact and case-sensitive; a group member is found only by its full name, such as "oem read".
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        if (name == COMMANDS[i].name) {
            return &COMMANDS[i];
        }
    }
    return nullptr;
}

} // namespace

bool IsGlobalOption(const std::string &name, bool &takesValue)
{
    return ListHas(GLOBAL_OPTIONS, name, takesValue);
}

bool IsCommandOption(const std::string &name, bool &takesValue)
{
    // Stops at the first row with the option and takes takesValue from there.
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        if (ListHas(COMMANDS[i].options, name, takesValue)) {
            return true;
        }
    }
    return false;
}

bool AcceptsOption(const CommandInfo &command, const std::string &name, bool &takesValue)
{
    return ListHas(command.options, name, takesValue);
}

bool IsListOption(const CommandInfo &command, const std::string &name)
{
    bool takesValue = false;
    bool isList = false;
    // Both parts are needed: variants does take "--from", but its mark is a bare "=", so isList
    // stays false.
    return ListHas(command.options, name, takesValue, &isList) && isList;
}

std::vector<const CommandInfo *> GroupMembers(const std::string &word)
{
    std::vector<const CommandInfo *> members;
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        const std::string name = COMMANDS[i].name;
        // compare stops at the end of a shorter name, so a word longer than a row's name simply
        // does not match.
        if (name.compare(0, word.size() + 1, word + " ") == 0) {
            members.push_back(&COMMANDS[i]);
        }
    }
    return members;
}

const CommandInfo *TakeCommand(std::vector<std::string> &words, std::string &error)
{
    // A copy, because the erase below would otherwise change what word refers to. The caller makes
    // sure there is a first word.
    const std::string word = words[0];
    const std::string members = MemberNames(word);
    // Groups come first, so a plain command with the same name as a group could not be reached.
    if (!members.empty()) {
        const CommandInfo *member = words.size() > 1 ? Named(word + " " + words[1]) : nullptr;
        if (member != nullptr) {
            // Both words go: "oem read 5 16" leaves the operands "5" and "16".
            words.erase(words.begin(), words.begin() + 2);
            return member;
        }
        error = word + " takes one of: " + members;
        // Compares with this group's members only: "oem raed" leads to "did you mean oem read?",
        // while "oem" alone gets just the list of members.
        const std::string near = words.size() > 1 ? Nearest(words[1], word) : "";
        if (!near.empty()) {
            error += "; did you mean " + word + " " + near + "?";
        }
        return nullptr;
    }
    const CommandInfo *command = Named(word);
    if (command != nullptr) {
        words.erase(words.begin());
        return command;
    }
    error = "unknown command " + word;
    const std::string near = Nearest(word, "");
    // "chekc" is one swap from "check" and gets that suggestion; a word near nothing is pointed to
    // the help instead.
    error += near.empty() ? "; quorvantis --help lists the commands" : "; did you mean " + near + "?";
    return nullptr;
}

} // namespace qvtool
