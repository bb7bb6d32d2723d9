/* The design's own extension size forms draw -Wformat warnings on gcc and
 * clang although their arguments are right; with SEC_NO_FORMAT_CHECK defined
 * they compile clean under -Wformat=2 -Werror. */
#define SEC_NO_FORMAT_CHECK
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include <quorvantis/bounded/bounded.h>

int FormatUnchecked(char *dst, size_t dstMax);

int FormatUnchecked(char *dst, size_t dstMax)
{
    int64_t big = 1;
    int32_t small = 2;
    size_t size = 3;
    wchar_t wide[] = L"w";
    int total = 0;
    total += sprintf_s(dst, dstMax, "%I64d %I32d %Id %Nd %Zd", big, small, big, small, size);
    total += sprintf_s(dst, dstMax, "%wc %ws %hC", (wint_t)L'x', wide, 'c');
    /* A mismatch is not caught either: the checks are off. */
    total += sprintf_s(dst, dstMax, "%d", "text");
    return total;
}
