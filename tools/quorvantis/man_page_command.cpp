/*
 * Builds the manual page as roff text in one string and prints it at the end, so a missing option
 * text leaves standard output empty. Options follow GLOBAL_OPTIONS, with their paragraphs from a
 * table here, and commands follow COMMANDS. Names and paragraphs from the tables go through the
 * escaping helpers; the fixed sections already carry their roff escapes and must not.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/quorvantis/cli/command_table.h"
#include "tools/quorvantis/commands.h"

namespace qvtool {
namespace {

// TextOf compares whole names, so name is spelled with its dashes but without the closing = an
// entry of GLOBAL_OPTIONS may have.
struct GlobalOptionText {
    const char *name;
    const char *argument; // null for a flag
    const char *text;
};

// Each option of GLOBAL_OPTIONS needs its paragraph here: the page is not
// written while one is missing.
const GlobalOptionText GLOBAL_OPTION_TEXTS[] = {
    {"--root", "DIR",
     "The device image to run against: a directory whose paths the library reads as the device's. "
     "Default: $QUORVANTIS_ROOT, else the build tree's copy of the first sample device."},
    {"--log", nullptr, "Write the library's own log lines of the run to standard error, after the output."},
    {"-h", nullptr, "Print the usage and exit."},
    {"--help", nullptr, "Print the usage and exit; after a command, that command's usage."},
    {"--version", nullptr, "Print the package version and the bounded runtime's version, and exit."},
};

// Text as roff reads it: backslashes and hyphens escaped, and a line that
// would begin with a control character kept as text.
std::string Roff(const std::string &text)
{
    std::string out;
    // For example, a-b\c becomes a\-b\ec. Font changes such as \fB have to be added after this
    // step, or their own backslashes would be escaped.
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// The guard \& goes in front after escaping, for the same reason: .conf becomes \&.conf. Only the
// first character is checked, so the text must be a single line.
std::string TextLine(const std::string &text)
{
    const std::string line = Roff(text);
    return (!line.empty() && (line[0] == '.' || line[0] == '\'')) ? "\\&" + line : line;
}

// The result points into the static table; null tells RunManPage to give up.
const GlobalOptionText *TextOf(const std::string &name)
{
    for (const GlobalOptionText &option : GLOBAL_OPTION_TEXTS) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// The summary's lines are one paragraph: the usage breaks them for a terminal.
std::string Paragraph(const char *summary)
{
    std::string text = summary;
    for (char &c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return TextLine(text);
}

} // namespace

// Writes the manual page quorvantis(1) to standard output, from the same
// table as the usage, so the two cannot disagree.
int RunManPage(const Invocation &)
{
    std::string page;
    // The date field stays empty, so the page does not change from day to day.
    page += ".TH QUORVANTIS 1 \"\" \"quorvantis " QUORVANTIS_VERSION "\" \"User Commands\"\n";
    page += ".SH NAME\nquorvantis \\- what the Quorvantis library decides for a device image\n";
    // Written by hand, unlike the option list below: a new global option has to be added here
    // separately.
    page += ".SH SYNOPSIS\n.B quorvantis\n[\\fB\\-\\-root\\fR \\fIDIR\\fR] [\\fB\\-\\-log\\fR] \\fICOMMAND\\fR "
            "[\\fIARGS\\fR...]\n.br\n.B quorvantis\n(\\fB\\-h\\fR | \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR)\n";
    page += ".SH DESCRIPTION\n"
            "Runs libQuorvantis.so against a device image and reports what it reads and decides: the board "
            "identifier, vendor country and country, the customization mode, the parameter root and "
            "subdirectory, and the full paths of configuration and parameter files.\n"
            "It also reads and changes properties, OEM items and calibration records of the image, and checks "
            "an image for mistakes.\n"
            ".PP\n"
            "Options may stand before or after the command; \\fB\\-\\-\\fR ends them.\n"
            "Only the commands marked as writing change the image; every other run leaves it byte for byte "
            "as it was.\n";
    page += ".SH OPTIONS\n";
    // Walks a list separated by spaces. With "--root= --log", the first length is 7, the name
    // becomes --root and p moves on by 8. At --log no space follows, so p moves by 5 and lands on
    // the terminator instead of beyond it.
    for (const char *p = GLOBAL_OPTIONS; *p != '\0';) {
        const size_t length = strcspn(p, " ");
        std::string name(p, length);
        if (!name.empty() && name.back() == '=') {
            name.pop_back();
        }
        const GlobalOptionText *option = TextOf(name);
        // A doubled space in the list would end here too, as an empty name.
        if (option == nullptr) {
            fprintf(stderr, "quorvantis: man-page: no text for the option %s\n", name.c_str());
            return 1;
        }
        // .TP takes the next line as the tag, so the option and its argument share one line and
        // the paragraph starts on the line after.
        page += ".TP\n\\fB" + Roff(name) + "\\fR";
        if (option->argument != nullptr) {
            page += std::string(" \\fI") + option->argument + "\\fR";
        }
        page += "\n" + TextLine(option->text) + "\n";
        p += length + (p[length] == ' ' ? 1 : 0);
    }
    page += ".SH COMMANDS\n";
    for (size_t i = 0; i < COMMAND_COUNT; ++i) {
        const CommandInfo &command = COMMANDS[i];
        // A null summary keeps a command off the page.
        if (command.summary == nullptr) {
            continue;
        }
        page += ".TP\n\\fB" + Roff(command.name) + "\\fR";
        // The synopsis must not be null; an empty one adds nothing, not even a trailing space.
        if (*command.synopsis != '\0') {
            page += " " + Roff(command.synopsis);
        }
        // The full stop is added here, so a summary should not bring its own.
        page += "\n" + Paragraph(command.summary) + ".\n";
        if (command.writesImage) {
            page += "Writes to the image.\n";
        }
    }
    page += ".SH ENVIRONMENT\n"
            ".TP\n.B QUORVANTIS_ROOT\nThe device image when \\fB\\-\\-root\\fR is not given.\n"
            ".TP\n.B QUORVANTIS_LOG\nWhere the library's log lines go when set by the caller: \\fBstderr\\fR, or "
            "a file to append to. When unset they are dropped, unless \\fB\\-\\-log\\fR is given.\n";
    page += ".SH EXIT STATUS\n"
            "0 on success; 1 when the command fails or its answer is negative (a property unset, a device fact "
            "missing, an error found by \\fBcheck\\fR); 2 for bad arguments.\n";
    fputs(page.c_str(), stdout);
    // Output is buffered, so a failed write may show only when flushed; it then becomes exit
    // status 1.
    return fflush(stdout) == 0 ? 0 : 1;
}

} // namespace qvtool
