#include "tools/quorvantis/variant_record.h"

#include <sstream>

namespace qvtool {
namespace {

// A known value is "=" and the value with "\" and line ends escaped; an
// unknown one is "?".
std::string EncodeFact(const Fact &fact)
{
    if (!fact.known) {
        return "?\n";
    }
    std::string line = "=";
    // The backslash is escaped as well, since a value of backslash and n would otherwise come back
    // as a line end.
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

bool DecodeFact(std::istream &in, Fact &fact)
{
    std::string line;
    // A bare "=" is a known but empty value, unlike the unknown "?".
    if (!std::getline(in, line) || line.empty() || (line[0] != '=' && line != "?")) {
        return false;
    }
    fact.known = line[0] == '=';
    fact.value.clear();
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            fact.value += line[++i] == 'n' ? '\n' : line[i];
        } else {
            fact.value += line[i];
        }
    }
    return true;
}

} // namespace

std::string EncodeRow(const VariantRow &row)
{
    std::string text = EncodeFact(row.board) + EncodeFact(row.vendorCountry) + EncodeFact(row.locale) +
                       EncodeFact(row.ce) + EncodeFact({true, row.mode}) + EncodeFact({true, row.subdirectory}) +
                       EncodeFact(row.storedVendorCountry);
    for (const FilePaths &file : row.files) {
        text += EncodeFact({true, file.path}) + EncodeFact({file.exists, ""});
    }
    text += EncodeFact({true, std::to_string(row.steps.size())});
    for (const std::string &step : row.steps) {
        text += EncodeFact({true, step});
    }
    return text;
}

bool DecodeRow(const std::string &text, const std::vector<std::string> &names, VariantRow &row)
{
    std::istringstream in(text);
    Fact mode;
    Fact subdirectory;
    if (!DecodeFact(in, row.board) || !DecodeFact(in, row.vendorCountry) || !DecodeFact(in, row.locale) ||
        !DecodeFact(in, row.ce) || !DecodeFact(in, mode) || !DecodeFact(in, subdirectory) ||
        !DecodeFact(in, row.storedVendorCountry)) {
        return false;
    }
    row.mode = mode.value;
    row.subdirectory = subdirectory.value;
    row.files.clear();
    for (const std::string &name : names) {
        Fact path;
        Fact exists;
        if (!DecodeFact(in, path) || !DecodeFact(in, exists)) {
            return false;
        }
        row.files.push_back({name, "", path.value, exists.known});
    }
    Fact count;
    if (!DecodeFact(in, count) || count.value.empty() ||
        count.value.find_first_not_of("0123456789") != std::string::npos || count.value.size() > 4) {
        return false;
    }
    row.steps.clear();
    for (int i = std::stoi(count.value); i > 0; --i) {
        Fact step;
        if (!DecodeFact(in, step)) {
            return false;
        }
        row.steps.push_back(step.value);
    }
    std::string rest;
    return !std::getline(in, rest);
}

} // namespace qvtool
