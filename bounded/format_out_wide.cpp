// Wide formatted output.
#include <cstdarg>

#include "bounded/bounded.h"
#include "bounded/internal/format_public.h"

using quorvantis::bounded::FormatWhole;

// The wchar_t arguments select the wide form of FormatWhole, so dstMax counts wide characters, not
// bytes. The caller still owns args and ends it.
int vswprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, va_list args)
{
    return FormatWhole(dst, dstMax, format, args);
}

int swprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatWhole(dst, dstMax, format, args);
    va_end(args);
    return n;
}
