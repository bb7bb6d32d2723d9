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
// into out, which holds end - begin + 1 bytes, as the platform must read it.
// Every size marker is left out, and a single L put back for a long double
// (L or q). None of I32, I64, h, hh, l, ll, j, z, Z, t, w and N changes a
// double here, but the platform would misread them: it takes the I of I32
// and I64 for a flag and the digits for a width, reads ll (and, where the
// integer types are wider than long, j, z, Z and t) as long double, and
// prints a conversion with w or N as text. Digits that follow a '*' are left
// out too, as this grammar ignores them.
template <class Char>
void CopyFloatConversion(const Char *begin, const Char *end, bool longDouble, char *out);

} // namespace quorvantis::bounded

#endif
