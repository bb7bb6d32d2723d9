// Argument tests and result mapping shared by the narrow and wide printf
// entries. The variadic and va_list forms call these, so none calls another
// through its exported name.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_PUBLIC_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_PUBLIC_H

#include <cstdarg>

#include "bounded/internal/diagnose.h"
#include "bounded/internal/format_entry.h"

namespace quorvantis::bounded {

inline int FormatWith(char *dst, int size, const char *format, va_list args)
{
    return FormatNarrow(dst, size, format, args);
}

inline int FormatWith(wchar_t *dst, int size, const wchar_t *format, va_list args)
{
    return FormatWide(dst, size, format, args);
}

template <typename Char>
bool UsableDst(const Char *dst, size_t dstMax)
{
    return dst != nullptr && SecIsValidMax(dstMax, SecCharTraits<Char>::maxLen);
}

// Bad arguments: clear what can be cleared and fail.
template <typename Char>
int RejectArguments(Char *dst, size_t dstMax)
{
    if (UsableDst(dst, dstMax)) {
        dst[0] = Char(0);
    }
    return -1;
}

template <typename Char>
int ClearAndFail(Char *dst)
{
    dst[0] = Char(0);
    return -1;
}

// sprintf_s / swprintf_s: the whole text fits, or the call fails.
template <typename Char>
int FormatWhole(Char *dst, size_t dstMax, const Char *format, va_list args)
{
    if (format == nullptr || !UsableDst(dst, dstMax)) {
        return RejectArguments(dst, dstMax);
    }
    const int n = FormatWith(dst, static_cast<int>(dstMax), format, args);
    return n >= 0 ? n : ClearAndFail(dst);
}

} // namespace quorvantis::bounded

#endif
