// The argument source of the output engines: one va_copy of the caller's
// list, so helpers that take arguments share a single position in it.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ARGS_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ARGS_H

#include <cstdarg>
#include <cstdint>

namespace quorvantis::bounded {

class VaArgs {
public:
    explicit VaArgs(va_list args) { va_copy(list_, args); }
    ~VaArgs() { va_end(list_); }
    VaArgs(const VaArgs &) = delete;
    VaArgs &operator=(const VaArgs &) = delete;

    int NextInt() { return va_arg(list_, int); }
    uint64_t NextInt64() { return static_cast<uint64_t>(va_arg(list_, long long)); }
    const void *NextPointer() { return va_arg(list_, const void *); }
    double NextDouble() { return va_arg(list_, double); }
    long double NextLongDouble() { return va_arg(list_, long double); }

private:
    va_list list_;
};

} // namespace quorvantis::bounded

#endif
