// Wide formatted output.
#include <cstdarg>

#include "bounded/bounded.h"
#include "bounded/internal/format_entry.h"

namespace {

int FormatWholeWide(wchar_t *dst, size_t dstMax, const wchar_t *format, va_list args)
{
    const bool usableDst = dst != nullptr && dstMax >= 1 && dstMax <= SEC_MAX_WLEN;
    if (format == nullptr || !usableDst) {
        if (usableDst) {
            dst[0] = L'\0';
        }
        return -1;
    }
    const int n = quorvantis::bounded::FormatWide(dst, static_cast<int>(dstMax), format, args);
    if (n < 0) {
        dst[0] = L'\0';
        return -1;
    }
    return n;
}

} // namespace

int vswprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, va_list args)
{
    return FormatWholeWide(dst, dstMax, format, args);
}

int swprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatWholeWide(dst, dstMax, format, args);
    va_end(args);
    return n;
}
