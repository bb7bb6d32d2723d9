#include "tools/quorvantis/output/bytes_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tools/quorvantis/output/utf8_text.h"

namespace qvtool {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

bool ParseHex(const std::string &text, std::vector<uint8_t> &bytes)
{
    bytes.clear();
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0;
}

std::string HexLine(const std::vector<uint8_t> &bytes)
{
    std::string line;
    char pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(pair, sizeof(pair), i == 0 ? "%02x" : " %02x", bytes[i]);
        line += pair;
    }
    return line;
}

std::string HexDump(const std::vector<uint8_t> &bytes)
{
    constexpr size_t PER_LINE = 16;
    std::string dump;
    char piece[24];
    for (size_t start = 0; start < bytes.size(); start += PER_LINE) {
        snprintf(piece, sizeof(piece), "%08zx ", start);
        dump += piece;
        std::string shown;
        for (size_t i = start; i < start + PER_LINE; ++i) {
            if (i < bytes.size()) {
                snprintf(piece, sizeof(piece), " %02x", bytes[i]);
                dump += piece;
                shown += isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
            } else {
                dump += "   ";
            }
        }
        dump += "  |" + shown + "|\n";
    }
    return dump;
}

bool ParseNumber(const std::string &text, long long min, long long max, long long &value)
{
    if (text.empty() || !isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    errno = 0;
    char *end = nullptr;
    value = strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= min && value <= max;
}

std::string VisibleText(const std::string &text, bool newlineAsHex)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' && !newlineAsHex) {
            shown += "\\n";
        } else if (const size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0) {
            shown.append(text, i, length);
            i += length - 1;
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

} // namespace qvtool
