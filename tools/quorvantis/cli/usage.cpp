/*
 * Prints the usage texts and the version to the stream it is given, building the command list from
 * COMMANDS so that a new row appears without a change here. Both usage forms lay out their
 * summaries through PrintSummary, which takes the text line by line.
 */
#include "tools/quorvantis/cli/usage.h"

#include <cstring>
#include <string>

#include "bounded/bounded.h"

namespace qvtool {
namespace {

// Width of the left part of a line, the gap before the summary included.
constexpr int SUMMARY_COLUMN = 21;

// The summary's lines, indented under the synopsis or beside a short one.
void PrintSummary(const std::string &head, const char *summary, FILE *out)
{
    // summary must not be null; both callers test it first.
    std::string text = summary;
    bool first = true;
    size_t start = 0;
    // A head of 20 characters or more gets its own line, so at least two blanks part a shorter one
    // from its summary: "  calib read DEVICE" has 19 and shares the line, "  prop set KEY VALUE"
    // has 20 and does not.
    if (static_cast<int>(head.size()) + 1 >= SUMMARY_COLUMN) {
        fprintf(out, "%s\n", head.c_str());
        first = false;
    }
    // "<=" lets an empty summary still print its head; after the last line start is size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        fprintf(out, "%-*s%s\n", SUMMARY_COLUMN, first ? head.c_str() : "", text.substr(start, end - start).c_str());
        first = false;
        start = end + 1;
    }
}

std::string Head(const CommandInfo &command)
{
    return std::string("  ") + command.name + (*command.synopsis != '\0' ? " " : "") + command.synopsis;
}

} // namespace

void PrintUsage(FILE *out)
{
    fputs("usage: quorvantis [--root DIR] [--log] COMMAND [ARGS...]\n"
          "       quorvantis (-h | --help | --version) | help [COMMAND] | COMMAND --help\n"
          "  --root DIR         device image to run against (default: $QUORVANTIS_ROOT, else the sample device)\n"
          "  --log              write the library's own log lines of the run to standard error, after the output\n"
          "Options may stand before or after the command; \"--\" ends them.\n"
          "Commands marked * write to the image; the others leave it as it was.\n"
          "commands:\n",
          out);
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        if (COMMANDS[i].summary != nullptr) {
            std::string head = Head(COMMANDS[i]);
            // Head begins with two blanks, so the mark replaces the first and the columns stay
            // aligned.
            head[0] = COMMANDS[i].writesImage ? '*' : ' ';
            PrintSummary(head, COMMANDS[i].summary, out);
        }
    }
}

void PrintCommandUsage(const CommandInfo &command, FILE *out)
{
    fprintf(out, "usage: quorvantis [--root DIR] [--log] %s%s%s\n", command.name, *command.synopsis != '\0' ? " " : "",
            command.synopsis);
    if (command.summary != nullptr) {
        PrintSummary("", command.summary, out);
    }
    fputs(command.writesImage ? "It writes to the image.\n" : "It leaves the image as it was.\n", out);
}

void PrintVersion(FILE *out)
{
    fprintf(out, "quorvantis %s\nbounded runtime %s\n", QUORVANTIS_VERSION, GetQzVardexVersion(nullptr));
}

} // namespace qvtool
