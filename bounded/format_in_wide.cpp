/*
 * Exposes the wide scanf family through the same templates as the narrow one, with the wchar_t
 * pointers selecting the wide instantiation. Strings, standard input and streams each have their
 * own helper, and results are returned unchanged.
 */
#include "bounded/bounded.h"
#include "bounded/internal/scan_public.h"

namespace qb = quorvantis::bounded;

void SecClearDestBufW(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    qb::SecClearDest(buffer, format, args);
}

int vswscanf_s(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    return qb::SecScanBuffer(buffer, format, args);
}

int swscanf_s(const wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    // Each va_start needs its va_end in the same function, so the result waits in a variable.
    va_start(args, format);
    int result = qb::SecScanBuffer(buffer, format, args);
    va_end(args);
    return result;
}

int vwscanf_s(const wchar_t *format, va_list args)
{
    return qb::SecScanStdin(format, args);
}

int wscanf_s(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = qb::SecScanStdin(format, args);
    va_end(args);
    return result;
}

int vfwscanf_s(FILE *stream, const wchar_t *format, va_list args)
{
    return qb::SecScanStream(stream, format, args);
}

int fwscanf_s(FILE *stream, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = qb::SecScanStream(stream, format, args);
    va_end(args);
    return result;
}
