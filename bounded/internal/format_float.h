// Floating conversions are rendered by the platform; this is the one call
// into its formatting.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_FLOAT_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_FLOAT_H

#include <cstddef>

namespace quorvantis::bounded {

// Formats the arguments after conversion into work, which holds workSize bytes;
// never writes past it. Returns the platform's count (the full length even
// when it did not fit), or a negative value on failure.
int SecFormatFloat(char *work, size_t workSize, const char *conversion, ...) __attribute__((format(printf, 3, 4)));

// Copies the conversion [begin, end) ('%' through the conversion letter)
// into out, which holds end - begin + 1 bytes, as the platform must read it:
// size markers are left out and a single L put back for a long double
// (the platform would read "ll" as long double and "I64" as a width), and so
// are digits that follow a '*', which this grammar ignores.
template <class Char>
void CopyFloatConversion(const Char *begin, const Char *end, bool longDouble, char *out);

} // namespace quorvantis::bounded

#endif
