/*
 * Bounded memory, string and formatted input/output functions.
 *
 * Every function takes the capacity of each destination and reports misuse
 * through the SEC_* codes below instead of writing out of bounds. A code with
 * bit 7 set (SEC_*_CLEARED) means the destination was reset.
 * Usable from C and C++.
 */
#ifndef QUORVANTIS_BOUNDED_BOUNDED_H
#define QUORVANTIS_BOUNDED_BOUNDED_H

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <wchar.h>

#if defined(__GNUC__)
#define SEC_API __attribute__((visibility("default")))
#else
#define SEC_API
#endif

/*
 * Compile-time format checks of the narrow formatted-output functions: the
 * compiler checks each format against its arguments as it checks printf's
 * (-Wformat, part of -Wall). They are on by default; define
 * SEC_NO_FORMAT_CHECK before including this header to turn them off.
 *
 * The compilers know printf's grammar, not this family's extensions. Used
 * with correctly typed arguments:
 *  - gcc warns on %I64d and %Id (a 64-bit argument), %w (as in %wc, %ws),
 *    %N and %h before C; it takes %I32d and %Z as printf would;
 *  - clang warns on every one of I, I32, I64, w, N, Z and h before C.
 * A program that uses these forms defines SEC_NO_FORMAT_CHECK (or avoids
 * the forms: %lld, %zu, %lc, %ls and %c mean the same). The scanf family has
 * no such attribute: its %s, %c and %[ take a capacity after each
 * destination, which printf's checking would call a mistake.
 */
#if defined(__GNUC__) && !defined(SEC_NO_FORMAT_CHECK)
#define SEC_FORMAT_CHECK(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define SEC_FORMAT_CHECK(formatIndex, firstArg)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes. */
#define SEC_OK 0
#define SEC_EINVAL 22
#define SEC_ERANGE 34
#define SEC_EINVAL_CLEARED (SEC_EINVAL | 128)
#define SEC_ERANGE_CLEARED (SEC_ERANGE | 128)
#define SEC_EOVERLAP_CLEARED (54 | 128)

/* Largest accepted capacity or count: bytes / narrow characters, and wide characters. */
#define SEC_MAX_LEN 0x7FFFFFFFUL
#define SEC_MAX_WLEN (SEC_MAX_LEN / sizeof(wchar_t))

/* Version text "1.1.16"; stores 0x0510 through verNumber when it is not null. */
SEC_API const char *GetQzVardexVersion(unsigned short *verNumber);

/* ---- Memory functions ---- */

/*
 * Copy count bytes from src to dst, whose capacity is dstMax bytes. The areas
 * must not overlap (equal pointers copy nothing). On failure: SEC_ERANGE for a
 * dstMax of 0 or above SEC_MAX_LEN, SEC_EINVAL for a null dst (both leave dst
 * untouched); otherwise all dstMax bytes are zeroed and the result is
 * SEC_EINVAL_CLEARED (null src), SEC_ERANGE_CLEARED (count > dstMax) or
 * SEC_EOVERLAP_CLEARED.
 */
SEC_API int memcpy_s(void *dst, size_t dstMax, const void *src, size_t count);

/* As memcpy_s, but overlapping areas are allowed and moved correctly. */
SEC_API int memmove_s(void *dst, size_t dstMax, const void *src, size_t count);

/*
 * Store the low byte of fill into the first count bytes of dst. dstMax 0 is
 * accepted together with count 0. count > dstMax fills all dstMax bytes with
 * the fill byte and returns SEC_ERANGE_CLEARED.
 */
SEC_API int memset_s(void *dst, size_t dstMax, int fill, size_t count);

/* memcpy_s and memmove_s counted in wide characters, limit SEC_MAX_WLEN. */
SEC_API int wmemcpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);
SEC_API int wmemmove_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);

/*
 * Speed variants with the results of their base function. OptAsm copies 1 to
 * 64 bytes (fills 1 to 32) inline; OptTc does the same and skips the
 * dstMax <= SEC_MAX_LEN test on the successful path.
 */
SEC_API int memcpy_sOptAsm(void *dst, size_t dstMax, const void *src, size_t count);
SEC_API int memcpy_sOptTc(void *dst, size_t dstMax, const void *src, size_t count);
SEC_API int memset_sOptAsm(void *dst, size_t dstMax, int fill, size_t count);
SEC_API int memset_sOptTc(void *dst, size_t dstMax, int fill, size_t count);

/* ---- String functions ---- */

/*
 * Copy the string src with its terminator into dst of dstMax characters.
 * A string that does not fit is not truncated: dst[0] is set to the
 * terminator and SEC_ERANGE_CLEARED returned. Overlap gives
 * SEC_EOVERLAP_CLEARED. Reset codes only change dst[0].
 */
SEC_API int strcpy_s(char *dst, size_t dstMax, const char *src);

/*
 * Copy at most count characters of src and terminate. count 0 stores an empty
 * string. With count >= dstMax the whole string must fit.
 */
SEC_API int strncpy_s(char *dst, size_t dstMax, const char *src, size_t count);

/* Append src (strncat_s: at most count characters of it) to the string in dst. */
SEC_API int strcat_s(char *dst, size_t dstMax, const char *src);
SEC_API int strncat_s(char *dst, size_t dstMax, const char *src, size_t count);

/*
 * Split str at the characters of delim. Pass str on the first call and null
 * afterwards; the position is kept in *context only. Delimiters found are
 * overwritten with terminators. Returns the next token or null.
 */
SEC_API char *strtok_s(char *str, const char *delim, char **context);

/*
 * Read one line from standard input into dst (at most dstMax - 1 bytes) and
 * strip trailing CR and LF. Returns dst, or null on bad arguments, end of
 * input or a read error. The rest of a long line stays in the stream.
 */
SEC_API char *gets_s(char *dst, size_t dstMax);

/* The wide twins, counted in wide characters with the limit SEC_MAX_WLEN. */
SEC_API int wcscpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src);
SEC_API int wcsncpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);
SEC_API int wcscat_s(wchar_t *dst, size_t dstMax, const wchar_t *src);
SEC_API int wcsncat_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);
SEC_API wchar_t *wcstok_s(wchar_t *str, const wchar_t *delim, wchar_t **context);

/*
 * The status strcpy_s / strncpy_s would return for unusable arguments, with
 * the same reset of dst[0]; they never copy and never test for overlap.
 */
SEC_API int strcpy_error(char *dst, size_t dstMax, const char *src);
SEC_API int strncpy_error(char *dst, size_t dstMax, const char *src, size_t count);

/* ---- Formatted output ---- */

/*
 * Integers, characters, strings and pointers are formatted here; e E f F g G
 * go to the platform. There is no %n: it, and every other unknown letter, is
 * a format error. A width or precision from '*' above SEC_MAX_WIDTH fails.
 */
#define SEC_MAX_WIDTH 214748360

/*
 * The engines. size counts the terminator; a null dst or format, or a size
 * below 1, gives -1 and nothing is written. Result: characters written without the
 * terminator; -2 when the text did not fit (dst holds its first size - 1
 * characters and a terminator); -1 on a format error (dst[0] is cleared).
 */
SEC_API int SecVsnprintfImpl(char *dst, int size, const char *format, va_list args) SEC_FORMAT_CHECK(3, 0);
SEC_API int SecVswprintfImpl(wchar_t *dst, int size, const wchar_t *format, va_list args);

/*
 * All of them return the characters written, or -1. -1 leaves an empty
 * string in dst whenever dst and dstMax are usable, except that
 * vsnprintf_s cut off at count characters keeps them. Arguments are valid
 * when dst and format are not null and 1 <= dstMax <= SEC_MAX_LEN
 * (SEC_MAX_WLEN for the wide ones), and count <= 0x7FFFFFFE.
 */
/* Fails when the text does not fit into dstMax - 1 characters. */
SEC_API int sprintf_s(char *dst, size_t dstMax, const char *format, ...) SEC_FORMAT_CHECK(3, 4);
SEC_API int vsprintf_s(char *dst, size_t dstMax, const char *format, va_list args) SEC_FORMAT_CHECK(3, 0);
/* Writes at most count characters; more than count is -1 with the first count kept. */
SEC_API int snprintf_s(char *dst, size_t dstMax, size_t count, const char *format, ...) SEC_FORMAT_CHECK(4, 5);
SEC_API int vsnprintf_s(char *dst, size_t dstMax, size_t count, const char *format, va_list args)
    SEC_FORMAT_CHECK(4, 0);
/* A text that does not fit is cut to dstMax - 1 characters and counts as success. */
SEC_API int snprintf_truncated_s(char *dst, size_t dstMax, const char *format, ...) SEC_FORMAT_CHECK(3, 4);
SEC_API int vsnprintf_truncated_s(char *dst, size_t dstMax, const char *format, va_list args) SEC_FORMAT_CHECK(3, 0);
/* As sprintf_s, in wide characters. */
SEC_API int swprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, ...);
SEC_API int vswprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, va_list args);

/* ---- Formatted input ---- */

/*
 * Each %s, %c and %[ destination is followed by its capacity as an unsigned
 * int (in characters of the destination; %s and %[ keep one for the
 * terminator). A value that does not fit leaves an empty string and ends the
 * scan. Numbers are accumulated in 64 bits; %n, %p and the I32/I64 size
 * prefixes are accepted.
 *
 * Result: the number of fields assigned, or -1 when input ended before any
 * conversion completed, after a format error or null destination, or when the
 * arguments are refused (a null format, buffer or stream; an empty input
 * string or one longer than SEC_MAX_LEN / SEC_MAX_WLEN characters).
 * A file is left positioned at the first byte the scan did not use.
 */
SEC_API int sscanf_s(const char *buffer, const char *format, ...);
SEC_API int vsscanf_s(const char *buffer, const char *format, va_list args);
SEC_API int scanf_s(const char *format, ...);
SEC_API int vscanf_s(const char *format, va_list args);
SEC_API int fscanf_s(FILE *stream, const char *format, ...);
SEC_API int vfscanf_s(FILE *stream, const char *format, va_list args);

SEC_API int swscanf_s(const wchar_t *buffer, const wchar_t *format, ...);
SEC_API int vswscanf_s(const wchar_t *buffer, const wchar_t *format, va_list args);
SEC_API int wscanf_s(const wchar_t *format, ...);
SEC_API int vwscanf_s(const wchar_t *format, va_list args);
SEC_API int fwscanf_s(FILE *stream, const wchar_t *format, ...);
SEC_API int vfwscanf_s(FILE *stream, const wchar_t *format, va_list args);

/*
 * For a refused input string: when the first conversion of format is an
 * unsuppressed %s (or, for an empty buffer, %c, %s or %[), stores a zero
 * character in its destination, given a capacity of at least 1.
 */
SEC_API void SecClearDestBuf(const char *buffer, const char *format, va_list args);
SEC_API void SecClearDestBufW(const wchar_t *buffer, const wchar_t *format, va_list args);

/*
 * The engines behind the scanf family: narrow characters under a narrow
 * format, wide under a wide one. They return what the scanf functions
 * return, except that a format error or null destination gives -2 (unless
 * input had ended). The source is built by those functions for one call and
 * is opaque here; a null source or format is refused with -1.
 */
typedef struct ScanSource ScanSource;
SEC_API int SecInputS(ScanSource *stream, const char *format, va_list args);
SEC_API int SecInputSW(ScanSource *stream, const wchar_t *format, va_list args);

#ifdef __cplusplus
}
#endif

#endif /* QUORVANTIS_BOUNDED_BOUNDED_H */
