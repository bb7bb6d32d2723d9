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

/* ---- String functions ---- */

/* ---- Formatted output ---- */

/*
 * Integers, characters, strings and pointers are formatted here; e E f F g G
 * go to the platform. There is no %n: it, and every other unknown letter, is
 * a format error. A width or precision from '*' above SEC_MAX_WIDTH fails.
 */
#define SEC_MAX_WIDTH 214748360

/*
 * The engines. size counts the terminator and must be at least 1; the
 * arguments are not checked. Result: characters written without the
 * terminator; -2 when the text did not fit (dst holds its first size - 1
 * characters and a terminator); -1 on a format error (dst[0] is cleared).
 */
SEC_API int SecVsnprintfImpl(char *dst, int size, const char *format, va_list args);
SEC_API int SecVswprintfImpl(wchar_t *dst, int size, const wchar_t *format, va_list args);

/*
 * All of them return the characters written, or -1. -1 leaves an empty
 * string in dst whenever dst and dstMax are usable, except that
 * vsnprintf_s cut off at count characters keeps them. Arguments are valid
 * when dst and format are not null and 1 <= dstMax <= SEC_MAX_LEN
 * (SEC_MAX_WLEN for the wide ones), and count <= 0x7FFFFFFE.
 */
/* Fails when the text does not fit into dstMax - 1 characters. */
SEC_API int sprintf_s(char *dst, size_t dstMax, const char *format, ...);
SEC_API int vsprintf_s(char *dst, size_t dstMax, const char *format, va_list args);
/* Writes at most count characters; more than count is -1 with the first count kept. */
SEC_API int snprintf_s(char *dst, size_t dstMax, size_t count, const char *format, ...);
SEC_API int vsnprintf_s(char *dst, size_t dstMax, size_t count, const char *format, va_list args);
/* A text that does not fit is cut to dstMax - 1 characters and counts as success. */
SEC_API int snprintf_truncated_s(char *dst, size_t dstMax, const char *format, ...);
SEC_API int vsnprintf_truncated_s(char *dst, size_t dstMax, const char *format, va_list args);
/* As sprintf_s, in wide characters. */
SEC_API int swprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, ...);
SEC_API int vswprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, va_list args);

/* ---- Formatted input ---- */

#ifdef __cplusplus
}
#endif

#endif /* QUORVANTIS_BOUNDED_BOUNDED_H */
