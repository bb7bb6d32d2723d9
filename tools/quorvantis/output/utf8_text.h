#ifndef QUORVANTIS_TOOLS_UTF8_TEXT_H
#define QUORVANTIS_TOOLS_UTF8_TEXT_H

#include <cstddef>
#include <string>

namespace qvtool {

// Length of the valid UTF-8 sequence of two to four bytes that starts at
// text[i], 0 when there is none there (an ASCII byte included): no overlong
// form, no surrogate, nothing above U+10FFFF.
size_t Utf8SequenceLength(const std::string &text, size_t i);

// True when every byte of text is ASCII or part of a valid UTF-8 sequence.
bool IsValidUtf8(const std::string &text);

} // namespace qvtool

#endif
