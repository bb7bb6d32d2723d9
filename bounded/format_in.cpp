#include <string.h>

#include "bounded/bounded.h"
#include "bounded/internal/scan_clear.h"
#include "bounded/internal/scan_input.h"

using quorvantis::bounded::SecScanNarrow;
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

void ClearDest(const char *buffer, const char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    quorvantis::bounded::SecClearFirstDest(buffer, format, &copy);
    va_end(copy);
}

int ScanBuffer(const char *buffer, const char *format, va_list args)
{
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    size_t length = strnlen(buffer, SEC_MAX_LEN + 1);
    if (length == 0 || length > SEC_MAX_LEN) {
        ClearDest(buffer, format, args);
        return -1;
    }
    ScanSource source = SecMakeStringSource(buffer, length);
    return PublicResult(SecScanNarrow(&source, format, args));
}

int ScanStdin(const char *format, va_list args)
{
    if (format == nullptr || stdin == nullptr) {
        return -1;
    }
    ScanSource source = SecMakeUnbufferedSource(stdin);
    return PublicResult(SecScanNarrow(&source, format, args));
}

int ScanStream(FILE *stream, const char *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        return -1;
    }
    if (stream == stdin) {
        return ScanStdin(format, args);
    }
    ScanSource source = SecMakeFileSource(stream);
    return PublicResult(SecScanNarrow(&source, format, args));
}

} // namespace

void SecClearDestBuf(const char *buffer, const char *format, va_list args)
{
    ClearDest(buffer, format, args);
}

int vsscanf_s(const char *buffer, const char *format, va_list args)
{
    return ScanBuffer(buffer, format, args);
}

int sscanf_s(const char *buffer, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ScanBuffer(buffer, format, args);
    va_end(args);
    return result;
}

int vscanf_s(const char *format, va_list args)
{
    return ScanStdin(format, args);
}

int scanf_s(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ScanStdin(format, args);
    va_end(args);
    return result;
}

int vfscanf_s(FILE *stream, const char *format, va_list args)
{
    return ScanStream(stream, format, args);
}

int fscanf_s(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ScanStream(stream, format, args);
    va_end(args);
    return result;
}
