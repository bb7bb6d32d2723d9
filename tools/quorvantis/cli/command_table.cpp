/*
 * Finds the command that the words of a command line name, and tells which options it takes, by
 * scanning the strings of COMMANDS afresh on each call. While arguments are read, the parser asks
 * IsGlobalOption and IsCommandOption; once the words are gathered it calls TakeCommand, and then
 * puts AcceptsOption and IsListOption to the row found. The option questions all rest on ListHas.
 * A failed TakeCommand builds its message from the group's members and the nearest spelling.
 */
#include "tools/quorvantis/cli/command_table.h"

#include <algorithm>
#include <cstring>

namespace qvtool {

// The parser tries these names before those of the commands, so a row of COMMANDS that reused one
// of them would not be handed the option.
const char GLOBAL_OPTIONS[] = "--root= --log -h --help --version";

namespace {

// Whether the blank-separated list names option; "=" after it marks a
// value, "=," a list of values.
bool ListHas(const char *list, const std::string &option, bool &takesValue, bool *isList = nullptr)
{
    for (const char *p = list; *p != '\0';) {
        const char *end = p + strcspn(p, " ");
        size_t length = static_cast<size_t>(end - p);
        const bool listed = length > 1 && p[length - 2] == '=' && p[length - 1] == ',';
        const bool valued = listed || (length > 0 && p[length - 1] == '=');
        // The mark is cut off before comparing: "--board=," has nine characters and leaves a name
        // of seven, "--from=" leaves six, and "--json" keeps its six.
        const size_t nameLength = length - (listed ? 2 : valued ? 1 : 0);
        if (option.size() == nameLength && option.compare(0, option.size(), p, option.size()) == 0) {
            // Written on a match only; after a false result takesValue and isList hold what the
            // caller put there.
            takesValue = valued;
            if (isList != nullptr) {
                *isList = listed;
            }
            return true;
        }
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
    // d[i][j] is the distance between the first i characters of a and the first j of b; row 0 and
    // column 0 stand for an empty string, reached by insertions or deletions alone.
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
            // Two neighbours swapped count as one edit, not two substitutions: "dfif" is 1 from
            // "diff".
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
    // With a strict comparison below, 3 lets through two edits at most.
    size_t bestDistance = 3;
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        const std::string name = COMMANDS[i].name;
        if (COMMANDS[i].summary == nullptr) {
            continue;
        }
        std::string candidate;
        if (group.empty()) {
            candidate = FirstWord(COMMANDS[i].name);
        } else if (name.compare(0, group.size() + 1, group + " ") == 0) {
            candidate = name.substr(group.size() + 1);
        } else {
            continue;
        }
        const size_t distance = Distance(word, candidate);
        // The second test keeps short words from matching everything: "x" is one edit from any
        // one-letter name, but 1 is not below its size. On a tie the earlier row stays.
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
        members += (members.empty() ? "" : ", ") + std::string(member->name).substr(word.size() + 1);
    }
    return members;
}

const CommandInfo *Named(const std::string &name)
{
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
    // takesValue comes from the first row that names the option, whichever command is meant, so
    // rows sharing an option must agree on whether it takes a value.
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
    return ListHas(command.options, name, takesValue, &isList) && isList;
}

std::vector<const CommandInfo *> GroupMembers(const std::string &word)
{
    std::vector<const CommandInfo *> members;
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        const std::string name = COMMANDS[i].name;
        // The blank is part of the comparison, so "cal" does not match "calib read", and "help" is
        // not a group.
        if (name.compare(0, word.size() + 1, word + " ") == 0) {
            members.push_back(&COMMANDS[i]);
        }
    }
    return members;
}

const CommandInfo *TakeCommand(std::vector<std::string> &words, std::string &error)
{
    // words must not be empty. It is changed only on success, when the command's name is removed
    // and the operands are left.
    const std::string word = words[0];
    const std::string members = MemberNames(word);
    if (!members.empty()) {
        const CommandInfo *member = words.size() > 1 ? Named(word + " " + words[1]) : nullptr;
        if (member != nullptr) {
            words.erase(words.begin(), words.begin() + 2);
            return member;
        }
        error = word + " takes one of: " + members;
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
    error += near.empty() ? "; quorvantis --help lists the commands" : "; did you mean " + near + "?";
    return nullptr;
}

} // namespace qvtool
