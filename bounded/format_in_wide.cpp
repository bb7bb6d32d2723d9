#include <wchar.h>

#include "bounded/bounded.h"
#include "bounded/internal/scan_clear.h"
#include "bounded/internal/scan_input.h"

using quorvantis::bounded::SecScanWide;
using quorvantis::bounded::SecMakeFileSource;
using quorvantis::bounded::SecMakeStringSource;
using quorvantis::bounded::SecMakeUnbufferedSource;

// The exported functions share these: calls between exported names would go
// through the interposable entries.
namespace {

int PublicResult(int engineResult)
{
    return engineResult < 0 ? -1 : engineResult;
}

void ClearDest(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    quorvantis::bounded::SecClearFirstDest(buffer, format, &copy);
    va_end(copy);
}

int ScanBuffer(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    size_t length = wcsnlen(buffer, SEC_MAX_WLEN + 1);
    if (length == 0 || length > SEC_MAX_WLEN) {
        ClearDest(buffer, format, args);
        return -1;
    }
    ScanSource source = SecMakeStringSource(buffer, length * sizeof(wchar_t));
    return PublicResult(SecScanWide(&source, format, args));
}

int ScanStdin(const wchar_t *format, va_list args)
{
    if (format == nullptr || stdin == nullptr) {
        return -1;
    }
    ScanSource source = SecMakeUnbufferedSource(stdin);
    return PublicResult(SecScanWide(&source, format, args));
}

int ScanStream(FILE *stream, const wchar_t *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        return -1;
    }
    if (stream == stdin) {
        return ScanStdin(format, args);
    }
    ScanSource source = SecMakeFileSource(stream);
    return PublicResult(SecScanWide(&source, format, args));
}

} // namespace

void SecClearDestBufW(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    ClearDest(buffer, format, args);
}

int vswscanf_s(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    return ScanBuffer(buffer, format, args);
}

int swscanf_s(const wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ScanBuffer(buffer, format, args);
    va_end(args);
    return result;
}

int vwscanf_s(const wchar_t *format, va_list args)
{
    return ScanStdin(format, args);
}

int wscanf_s(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ScanStdin(format, args);
    va_end(args);
    return result;
}

int vfwscanf_s(FILE *stream, const wchar_t *format, va_list args)
{
    return ScanStream(stream, format, args);
}

int fwscanf_s(FILE *stream, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ScanStream(stream, format, args);
    va_end(args);
    return result;
}
