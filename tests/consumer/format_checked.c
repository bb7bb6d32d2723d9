/* The design's printf-compatible formats, with correctly typed arguments,
 * compile clean under -Wformat=2 -Werror with the format checks on. */
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include <quorvantis/bounded/bounded.h>

int FormatChecked(char *dst, size_t dstMax, int value, const char *text, va_list args);

int FormatChecked(char *dst, size_t dstMax, int value, const char *text, va_list args)
{
    long long big = 1;
    size_t size = 2;
    wchar_t wide[] = L"w";
    int total = 0;
    total += sprintf_s(dst, dstMax, "%d %5.2s %-8x %#o %+i %c %%", value, text, 255u, 8u, value, 'c');
    total += snprintf_s(dst, dstMax, dstMax - 1, "%lld %zu %hhd %hd %ld %p", big, size, (signed char)1, (short)2,
                        3L, (void *)dst);
    total += snprintf_truncated_s(dst, dstMax, "%*d %.*s %e %g %f %lc %ls", 4, value, 2, text, 1.5, 2.5, 3.5,
                                  (wint_t)L'x', wide);
    total += vsprintf_s(dst, dstMax, "%s", args);
    total += SecVsnprintfImpl(dst, (int)dstMax, "%u", args);
    return total;
}
