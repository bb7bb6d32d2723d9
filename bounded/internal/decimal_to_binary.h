// The scan engine's decimal-to-binary conversion: the text it collected for
// %e %f %g (an optional '-', digits, '.' and digits, and an exponent 'e' with
// an optional '-' and digits) to the double that the platform's strtod gives
// for it, bit for bit, and to the float that strtof gives. Decided here by
// the Eisel-Lemire algorithm over a table of 128-bit powers of five when the
// rounding mode is to-nearest, the decimal point is ".", and the result is a
// normal number; every other text goes to the platform, which then also sets
// errno. So errno is always what strtod leaves for the same text.
//
//   "1.5e3" -> 1500.0    "0.1" -> 0x1.999999999999ap-4    "1e-400" -> strtod's 0 and ERANGE
#ifndef QUORVANTIS_BOUNDED_INTERNAL_DECIMAL_TO_BINARY_H
#define QUORVANTIS_BOUNDED_INTERNAL_DECIMAL_TO_BINARY_H

#include <cstddef>

namespace quorvantis::bounded {

// text is terminated at text[length]. false when strtod would convert
// nothing (in a locale whose decimal point is not "." a text such as ".5");
// *value is then unchanged.
bool SecDecimalToDouble(const char *text, size_t length, double *value);

// The correctly rounded float of text (strtof's value); errno as strtod's
// for the same text, not strtof's.
bool SecDecimalToFloat(const char *text, size_t length, float *value);

} // namespace quorvantis::bounded

#endif
