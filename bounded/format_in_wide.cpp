#include <wchar.h>

#include "bounded/bounded.h"
#include "bounded/internal/scan_clear.h"
#include "bounded/internal/scan_input.h"

using quorvantis::bounded::ScanSource;
using quorvantis::bounded::SecMakeFileSource;
using quorvantis::bounded::SecMakeStringSource;
using quorvantis::bounded::SecMakeUnbufferedSource;

namespace {
int PublicResult(int engineResult)
{
    return engineResult < 0 ? -1 : engineResult;
}
} // namespace

void SecClearDestBufW(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    quorvantis::bounded::SecClearFirstDest(buffer, format, &copy);
    va_end(copy);
}

int vswscanf_s(const wchar_t *buffer, const wchar_t *format, va_list args)
{
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    size_t length = wcsnlen(buffer, SEC_MAX_WLEN + 1);
    if (length == 0 || length > SEC_MAX_WLEN) {
        SecClearDestBufW(buffer, format, args);
        return -1;
    }
    ScanSource source = SecMakeStringSource(buffer, length * sizeof(wchar_t));
    return PublicResult(SecInputSW(&source, format, args));
}

int swscanf_s(const wchar_t *buffer, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vswscanf_s(buffer, format, args);
    va_end(args);
    return result;
}

int vwscanf_s(const wchar_t *format, va_list args)
{
    if (format == nullptr || stdin == nullptr) {
        return -1;
    }
    ScanSource source = SecMakeUnbufferedSource(stdin);
    return PublicResult(SecInputSW(&source, format, args));
}

int wscanf_s(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vwscanf_s(format, args);
    va_end(args);
    return result;
}

int vfwscanf_s(FILE *stream, const wchar_t *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        return -1;
    }
    if (stream == stdin) {
        return vwscanf_s(format, args);
    }
    ScanSource source = SecMakeFileSource(stream);
    return PublicResult(SecInputSW(&source, format, args));
}

int fwscanf_s(FILE *stream, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vfwscanf_s(stream, format, args);
    va_end(args);
    return result;
}
