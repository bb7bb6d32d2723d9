/* Names that Debian's arm64 libc++ archives call because glibc's headers
 * made them (fortified stdio and memmove, the outline atomics' probe) and
 * that musl does not define; each does what glibc's does, unchecked. Only
 * the archives' failure and start-up paths reach them. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/auxv.h>

int __vfprintf_chk(FILE *stream, int flag, const char *format, va_list args)
{
    (void)flag;
    return vfprintf(stream, format, args);
}

int __fprintf_chk(FILE *stream, int flag, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = __vfprintf_chk(stream, flag, format, args);
    va_end(args);
    return result;
}

void *__memmove_chk(void *dst, const void *src, size_t count, size_t dstSize)
{
    (void)dstSize;
    return memmove(dst, src, count);
}

unsigned long __getauxval(unsigned long type)
{
    return getauxval(type);
}
