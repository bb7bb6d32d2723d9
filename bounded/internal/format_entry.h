// The engines as the library's own code calls them (same contract as
// SecVsnprintfImpl / SecVswprintfImpl in bounded.h).
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ENTRY_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ENTRY_H

#include <cstdarg>
#include <cwchar>

namespace quorvantis::bounded {

// Engine results besides a count of characters.
inline constexpr int kFormatError = -1;
inline constexpr int kFormatTruncated = -2;

int FormatNarrow(char *dst, int size, const char *format, va_list args);
int FormatWide(wchar_t *dst, int size, const wchar_t *format, va_list args);

} // namespace quorvantis::bounded

#endif
