#ifndef QUORVANTIS_TOOLS_BYTES_TEXT_H
#define QUORVANTIS_TOOLS_BYTES_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

namespace qvtool {

// "0a1B 2c" -> {0x0a, 0x1b, 0x2c}: pairs of hex digits, blanks ignored. False
// for any other character or an odd number of digits.
bool ParseHex(const std::string &text, std::vector<uint8_t> &bytes);

// The bytes as hex pairs separated by blanks, on one line.
std::string HexLine(const std::vector<uint8_t> &bytes);

// Sixteen bytes a line: offset, hex pairs, printable characters.
std::string HexDump(const std::vector<uint8_t> &bytes);

// The text with control characters, and bytes at or above 0x80 that are
// not part of valid UTF-8, written out ("\n", "\x1B", "\x9B": a lone 0x9B
// is a terminal's CSI), for reports that show values as read, a version's
// line end included; valid UTF-8 passes through. With
// newlineAsHex, a line end is "\x0A" like every other control character.
std::string VisibleText(const std::string &text, bool newlineAsHex = false);

// A decimal number from min to max, nothing else.
bool ParseNumber(const std::string &text, long long min, long long max, long long &value);

} // namespace qvtool

#endif
