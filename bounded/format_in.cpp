/*
 * Exposes the narrow scanf family as thin entry points over shared scanning templates, one each
 * for strings, standard input and streams. Variadic functions open an argument list, pass it on
 * and close it, while the v forms forward the caller's list.
 */
#include "bounded/bounded.h"
#include "bounded/internal/scan_public.h"

namespace qb = quorvantis::bounded;

void SecClearDestBuf(const char *buffer, const char *format, va_list args)
{
    qb::SecClearDest(buffer, format, args);
}

int vsscanf_s(const char *buffer, const char *format, va_list args)
{
    return qb::SecScanBuffer(buffer, format, args);
}

int sscanf_s(const char *buffer, const char *format, ...)
{
    va_list args;
    // The result is held in a variable because va_end must run before returning.
    va_start(args, format);
    int result = qb::SecScanBuffer(buffer, format, args);
    va_end(args);
    return result;
}

int vscanf_s(const char *format, va_list args)
{
    return qb::SecScanStdin(format, args);
}

int scanf_s(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = qb::SecScanStdin(format, args);
    va_end(args);
    return result;
}

int vfscanf_s(FILE *stream, const char *format, va_list args)
{
    return qb::SecScanStream(stream, format, args);
}

int fscanf_s(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = qb::SecScanStream(stream, format, args);
    va_end(args);
    return result;
}
