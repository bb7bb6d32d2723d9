// Floating conversions the library renders itself, where its text is
// exactly the platform's: a double under e E f F g G, finite, in the
// to-nearest rounding mode and with "." as the locale's decimal point. Every
// other case (long double, infinity and NaN, '#' with g, precisions above
// kMaxExactPrecision, another rounding mode or decimal point) stays with the
// platform.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_FLOAT_EXACT_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_FLOAT_EXACT_H

#include <cstddef>

#include "bounded/internal/float_environment.h"

namespace quorvantis::bounded {

// Longest precision rendered here; the text then fits kExactFloatCapacity.
inline constexpr int kMaxExactPrecision = 100;
// A sign, 309 integer digits, the point, the precision, and an exponent.
inline constexpr size_t kExactFloatCapacity = 320 + kMaxExactPrecision;

// The text of |value| under conversion (e E f F g G) and precision (0 to
// kMaxExactPrecision) into out, which holds kExactFloatCapacity characters;
// alternate is the '#' flag. The sign is the caller's. Returns the length,
// or 0 when the platform must render this value (not finite, or '#' with g).
size_t ExactFloatText(double value, char conversion, int precision, bool alternate, char *out);

} // namespace quorvantis::bounded

#endif
