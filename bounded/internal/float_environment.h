// Whether the platform's floating conversions would round and punctuate as
// the library's own do: the rounding mode is to-nearest and the locale's
// decimal point is ".". Asked afresh on every call: both are per thread.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FLOAT_ENVIRONMENT_H
#define QUORVANTIS_BOUNDED_INTERNAL_FLOAT_ENVIRONMENT_H

namespace quorvantis::bounded {

bool FloatEnvironmentIsExact();

} // namespace quorvantis::bounded

#endif
