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

#ifdef __cplusplus
}
#endif

#endif /* QUORVANTIS_BOUNDED_BOUNDED_H */
