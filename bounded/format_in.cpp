#include <string.h>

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

void SecClearDestBuf(const char *buffer, const char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    quorvantis::bounded::SecClearFirstDest(buffer, format, &copy);
    va_end(copy);
}

int vsscanf_s(const char *buffer, const char *format, va_list args)
{
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    size_t length = strnlen(buffer, SEC_MAX_LEN + 1);
    if (length == 0 || length > SEC_MAX_LEN) {
        SecClearDestBuf(buffer, format, args);
        return -1;
    }
    ScanSource source = SecMakeStringSource(buffer, length);
    return PublicResult(SecInputS(&source, format, args));
}

int sscanf_s(const char *buffer, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vsscanf_s(buffer, format, args);
    va_end(args);
    return result;
}

int vscanf_s(const char *format, va_list args)
{
    if (format == nullptr || stdin == nullptr) {
        return -1;
    }
    ScanSource source = SecMakeUnbufferedSource(stdin);
    return PublicResult(SecInputS(&source, format, args));
}

int scanf_s(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vscanf_s(format, args);
    va_end(args);
    return result;
}

int vfscanf_s(FILE *stream, const char *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        return -1;
    }
    if (stream == stdin) {
        return vscanf_s(format, args);
    }
    ScanSource source = SecMakeFileSource(stream);
    return PublicResult(SecInputS(&source, format, args));
}

int fscanf_s(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vfscanf_s(stream, format, args);
    va_end(args);
    return result;
}
