/*
 * Writes a variant's row as lines of text and reads it back, the form in which a child run hands
 * over its result. The lines carry no field names, so EncodeRow and DecodeRow have to go through
 * the fields in the same order, and a change to one needs the same change in the other. The names
 * of the files are not sent either: the reader supplies them, in the order the writer used.
 */
#include "tools/quorvantis/variants/variant_record.h"

#include <sstream>

namespace qvtool {

std::string EncodeField(const Fact &fact)
{
    if (!fact.known) {
        return "?\n";
    }
    std::string line = "=";
    // Doubling the backslash keeps a value that holds a backslash followed by the letter n apart
    // from one that holds a real line end.
    for (char c : fact.value) {
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line + "\n";
}

bool DecodeField(std::istream &in, Fact &fact)
{
    std::string line;
    // A lone "=" is a known, empty value, while unknown is exactly "?"; a line such as "?x" is
    // refused.
    if (!std::getline(in, line) || line.empty() || (line[0] != '=' && line != "?")) {
        return false;
    }
    fact.known = line[0] == '=';
    fact.value.clear();
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            // The index moves past the backslash before the test, so the escaped character is not
            // read twice. A backslash that ends the line is kept as it stands.
            fact.value += line[++i] == 'n' ? '\n' : line[i];
        } else {
            fact.value += line[i];
        }
    }
    return true;
}

std::string EncodeRow(const VariantRow &row)
{
    std::string text = EncodeField(row.board) + EncodeField(row.vendorCountry) + EncodeField(row.locale) +
                       EncodeField(row.ce) + EncodeField(row.country) + EncodeField({true, row.mode}) +
                       EncodeField({true, row.subdirectory}) + EncodeField(row.storedVendorCountry);
    for (const FilePaths &file : row.files) {
        // Whether the file exists travels in the known flag of an empty field: "=" for yes, "?"
        // for no.
        text += EncodeField({true, file.path}) + EncodeField({file.exists, ""});
    }
    text += EncodeField({true, std::to_string(row.steps.size())});
    for (const std::string &step : row.steps) {
        text += EncodeField({true, step});
    }
    return text;
}

bool DecodeRow(const std::string &text, const std::vector<std::string> &names, VariantRow &row)
{
    std::istringstream in(text);
    Fact mode;
    Fact subdirectory;
    if (!DecodeField(in, row.board) || !DecodeField(in, row.vendorCountry) || !DecodeField(in, row.locale) ||
        !DecodeField(in, row.ce) || !DecodeField(in, row.country) || !DecodeField(in, mode) ||
        !DecodeField(in, subdirectory) || !DecodeField(in, row.storedVendorCountry)) {
        return false;
    }
    row.mode = mode.value;
    row.subdirectory = subdirectory.value;
    row.files.clear();
    for (const std::string &name : names) {
        Fact path;
        Fact exists;
        if (!DecodeField(in, path) || !DecodeField(in, exists)) {
            return false;
        }
        row.files.push_back({name, "", path.value, exists.known});
    }
    Fact count;
    // Digits only, and at most four of them, keep std::stoi below from throwing.
    if (!DecodeField(in, count) || count.value.empty() ||
        count.value.find_first_not_of("0123456789") != std::string::npos || count.value.size() > 4) {
        return false;
    }
    row.steps.clear();
    for (int i = std::stoi(count.value); i > 0; --i) {
        Fact step;
        if (!DecodeField(in, step)) {
            return false;
        }
        row.steps.push_back(step.value);
    }
    std::string rest;
    // Text left after the last step means that this is not a row for the given names.
    return !std::getline(in, rest);
}

} // namespace qvtool
