/**
 * @file bounded.h
 * @ingroup c_interface
 * @brief Bounded memory, string and formatted input/output functions.
 *
 * Every function takes the capacity of each destination and reports misuse
 * through the SEC_* codes below instead of writing out of bounds. A code with
 * bit 7 set (SEC_*_CLEARED) means the destination was reset.
 * Usable from C and C++.
 *
 * All of them keep no state between calls: they are safe to call from
 * several threads at once, on different destinations (strtok_s and wcstok_s
 * keep their position in the caller's context only), read no file or
 * property, and never log. The memory functions never set errno. Of the
 * others, errno may change and carries no result: the formatted input
 * converts with the platform's strtod and multibyte functions, which may
 * leave ERANGE or EILSEQ, and the stream forms read through the platform's
 * stdio. The functions that read standard input or a FILE share it with the
 * rest of the process, under the platform's stream locking.
 *
 * The narrow formatted-output functions carry printf's format attribute, so
 * gcc and clang check their formats and arguments (-Wformat); a program
 * defines SEC_NO_FORMAT_CHECK before including this header to turn that off.
 * Which of the family's extension size forms (I, I32, I64, w, N, Z, h with C)
 * draw a warning on which compiler is written beside the attribute below.
 */
#ifndef QUORVANTIS_BOUNDED_BOUNDED_H
#define QUORVANTIS_BOUNDED_BOUNDED_H

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <wchar.h>

/** @cond INTERNAL */
#if defined(__GNUC__)
#define SEC_API __attribute__((visibility("default")))
#else
#define SEC_API
#endif
/** @endcond */

/*
 * Compile-time format checks of the narrow formatted-output functions: the
 * compiler checks each format against its arguments as it checks printf's
 * (-Wformat, part of -Wall). They are on by default; define
 * SEC_NO_FORMAT_CHECK before including this header to turn them off.
 *
 * The compilers know printf's grammar, not this family's extensions. Used
 * with correctly typed arguments:
 *  - gcc warns on %I64d and %Id (a 64-bit argument), %w (as in %wc, %ws),
 *    %N and %h before C; it does not warn on %I32d (it reads I as glibc's
 *    flag and 32 as a width) or %Z (glibc's old spelling of z);
 *  - clang warns on every one of I, I32, I64, w, N, Z and h before C.
 * A program that uses these forms defines SEC_NO_FORMAT_CHECK (or avoids
 * the forms: %lld, %zu, %lc, %ls and %c mean the same). The scanf family has
 * no such attribute: its %s, %c and %[ take a capacity after each
 * destination, which printf's checking would call a mistake.
 */
/** @cond INTERNAL */
#if defined(__GNUC__) && !defined(SEC_NO_FORMAT_CHECK)
#define SEC_FORMAT_CHECK(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define SEC_FORMAT_CHECK(formatIndex, firstArg)
#endif
/** @endcond */

#ifdef __cplusplus
extern "C" {
#endif

/** @addtogroup c_interface
 * @{ */

/** @brief Success. */
#define SEC_OK 0
/** @brief An invalid argument; the destination is untouched. */
#define SEC_EINVAL 22
/** @brief A capacity or count out of range; the destination is untouched. */
#define SEC_ERANGE 34
/** @brief An invalid argument; the destination was reset. */
#define SEC_EINVAL_CLEARED (SEC_EINVAL | 128)
/** @brief The data did not fit; the destination was reset. */
#define SEC_ERANGE_CLEARED (SEC_ERANGE | 128)
/** @brief Source and destination overlap; the destination was reset. */
#define SEC_EOVERLAP_CLEARED (54 | 128)

/** @brief Largest accepted capacity or count in bytes or narrow characters. */
#define SEC_MAX_LEN 0x7FFFFFFFUL
/** @brief Largest accepted capacity or count in wide characters. */
#define SEC_MAX_WLEN (SEC_MAX_LEN / sizeof(wchar_t))

/**
 * @brief The bounded runtime's version: the text "1.1.16"; stores 0x0510
 *        through @p verNumber when it is not null. Never fails.
 *
 * This is the runtime's own version, not the package's (version.h).
 */
SEC_API const char *GetQzVardexVersion(unsigned short *verNumber);

/* ---- Memory functions ---- */

/**
 * @brief Copy count bytes from src to dst, whose capacity is dstMax bytes. The areas
 * must not overlap (equal pointers copy nothing). On failure: SEC_ERANGE for a
 * dstMax of 0 or above SEC_MAX_LEN, SEC_EINVAL for a null dst (both leave dst
 * untouched); otherwise all dstMax bytes are zeroed and the result is
 * SEC_EINVAL_CLEARED (null src), SEC_ERANGE_CLEARED (count > dstMax) or
 * SEC_EOVERLAP_CLEARED. Like every memory function here, it never sets errno.
 */
SEC_API int memcpy_s(void *dst, size_t dstMax, const void *src, size_t count);

/** @brief As memcpy_s, but overlapping areas are allowed and moved correctly. */
SEC_API int memmove_s(void *dst, size_t dstMax, const void *src, size_t count);

/**
 * @brief Store the low byte of fill into the first count bytes of dst.
 *
 * dstMax 0 is accepted together with count 0. count > dstMax fills all
 * dstMax bytes with the fill byte and returns SEC_ERANGE_CLEARED; a null dst
 * gives SEC_EINVAL and a dstMax above SEC_MAX_LEN SEC_ERANGE, dst untouched.
 */
SEC_API int memset_s(void *dst, size_t dstMax, int fill, size_t count);

/** @brief memcpy_s counted in wide characters, limit SEC_MAX_WLEN. */
SEC_API int wmemcpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);
/** @brief memmove_s counted in wide characters, limit SEC_MAX_WLEN. */
SEC_API int wmemmove_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);

/**
 * @brief memcpy_s with its results; copies of 1 to 64 bytes are done inline.
 *
 * The speed variants return what their base function returns. OptAsm copies
 * 1 to 64 bytes (fills 1 to 32) inline; OptTc does the same and skips the
 * dstMax <= SEC_MAX_LEN test on the successful path.
 */
SEC_API int memcpy_sOptAsm(void *dst, size_t dstMax, const void *src, size_t count);
/** @brief memcpy_s with its results; skips the dstMax limit test on the successful path. */
SEC_API int memcpy_sOptTc(void *dst, size_t dstMax, const void *src, size_t count);
/** @brief memset_s with its results; fills of 1 to 32 bytes are done inline. */
SEC_API int memset_sOptAsm(void *dst, size_t dstMax, int fill, size_t count);
/** @brief memset_s with its results; skips the dstMax limit test on the successful path. */
SEC_API int memset_sOptTc(void *dst, size_t dstMax, int fill, size_t count);

/* ---- String functions ---- */

/**
 * @brief Copy the string src with its terminator into dst of dstMax characters.
 *
 * Returns SEC_OK, or: SEC_ERANGE for a dstMax of 0 or above SEC_MAX_LEN and
 * SEC_EINVAL for a null dst (dst untouched); SEC_EINVAL_CLEARED for a null
 * src; SEC_ERANGE_CLEARED when the string does not fit (it is not
 * truncated); SEC_EOVERLAP_CLEARED when the areas overlap. The reset codes
 * only change dst[0], to the terminator. The string functions below follow
 * the same scheme; errno may change and carries no result.
 */
SEC_API int strcpy_s(char *dst, size_t dstMax, const char *src);

/**
 * @brief Copy at most count characters of src and terminate.
 *
 * count 0 stores an empty string. With count >= dstMax the whole string must
 * fit. Results as strcpy_s; a count above SEC_MAX_LEN gives
 * SEC_ERANGE_CLEARED.
 */
SEC_API int strncpy_s(char *dst, size_t dstMax, const char *src, size_t count);

/**
 * @brief Append src to the string in dst.
 *
 * Results as strcpy_s; a dst holding no terminator within dstMax gives
 * SEC_EINVAL_CLEARED, a result that does not fit SEC_ERANGE_CLEARED.
 */
SEC_API int strcat_s(char *dst, size_t dstMax, const char *src);
/** @brief Append at most count characters of src to the string in dst; results as strcat_s. */
SEC_API int strncat_s(char *dst, size_t dstMax, const char *src, size_t count);

/**
 * @brief Split str at the characters of delim.
 *
 * Pass str on the first call and null afterwards; the position is kept in
 * *context only, so several strings may be split at once, on any threads.
 * Delimiters found are overwritten with terminators. Returns the next token,
 * or null when there is none or delim or context is null.
 */
SEC_API char *strtok_s(char *str, const char *delim, char **context);

/**
 * @brief Read one line from standard input into dst.
 *
 * Reads at most dstMax - 1 bytes and strips trailing CR and LF. Returns dst,
 * or null on bad arguments (a null dst, dstMax 0 or above SEC_MAX_LEN), end
 * of input or a read error. The rest of a long line stays in the stream.
 * errno may change (the platform's stream read) and carries no result.
 */
SEC_API char *gets_s(char *dst, size_t dstMax);

/** @brief strcpy_s in wide characters, with the limit SEC_MAX_WLEN. */
SEC_API int wcscpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src);
/** @brief strncpy_s in wide characters, with the limit SEC_MAX_WLEN. */
SEC_API int wcsncpy_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);
/** @brief strcat_s in wide characters, with the limit SEC_MAX_WLEN. */
SEC_API int wcscat_s(wchar_t *dst, size_t dstMax, const wchar_t *src);
/** @brief strncat_s in wide characters, with the limit SEC_MAX_WLEN. */
SEC_API int wcsncat_s(wchar_t *dst, size_t dstMax, const wchar_t *src, size_t count);
/** @brief strtok_s in wide characters. */
SEC_API wchar_t *wcstok_s(wchar_t *str, const wchar_t *delim, wchar_t **context);

/**
 * @brief The status strcpy_s would return for unusable arguments.
 *
 * With the same reset of dst[0]; it never copies and never tests for overlap.
 */
SEC_API int strcpy_error(char *dst, size_t dstMax, const char *src);
/** @brief The status strncpy_s would return for unusable arguments; never copies. */
SEC_API int strncpy_error(char *dst, size_t dstMax, const char *src, size_t count);

/* ---- Formatted output ---- */

/**
 * @brief Largest width or precision taken from a '*' argument.
 *
 * Integers, characters, strings and pointers are formatted here; e E f F g G
 * go to the platform. There is no %n: it, and every other unknown letter, is
 * a format error. A width or precision from '*' above SEC_MAX_WIDTH fails.
 * errno may change (the platform's floating-point formatting) and carries no
 * result.
 */
#define SEC_MAX_WIDTH 214748360

/**
 * @brief The narrow formatting engine behind the sprintf_s family.
 *
 * size counts the terminator; a null dst or format, or a size below 1, gives
 * -1 and nothing is written. Result: characters written without the
 * terminator; -2 when the text did not fit (dst holds its first size - 1
 * characters and a terminator); -1 on a format error (dst[0] is cleared).
 */
SEC_API int SecVsnprintfImpl(char *dst, int size, const char *format, va_list args) SEC_FORMAT_CHECK(3, 0);
/** @brief The wide formatting engine, with the results of SecVsnprintfImpl. */
SEC_API int SecVswprintfImpl(wchar_t *dst, int size, const wchar_t *format, va_list args);

/**
 * @brief Format into dst; fails when the text does not fit into dstMax - 1 characters.
 *
 * The formatted-output functions return the characters written, or -1. -1
 * leaves an empty string in dst whenever dst and dstMax are usable, except
 * that vsnprintf_s cut off at count characters keeps them. Arguments are
 * valid when dst and format are not null and 1 <= dstMax <= SEC_MAX_LEN
 * (SEC_MAX_WLEN for the wide ones), and count <= 0x7FFFFFFE. A format error
 * (an unknown conversion, %n) gives -1 too.
 */
SEC_API int sprintf_s(char *dst, size_t dstMax, const char *format, ...) SEC_FORMAT_CHECK(3, 4);
/** @brief sprintf_s with a va_list. */
SEC_API int vsprintf_s(char *dst, size_t dstMax, const char *format, va_list args) SEC_FORMAT_CHECK(3, 0);
/**
 * @brief Format at most count characters into dst.
 *
 * A text longer than count is -1 with its first count characters kept; a
 * text that does not fit dstMax (count >= dstMax) is -1 with dst emptied.
 */
SEC_API int snprintf_s(char *dst, size_t dstMax, size_t count, const char *format, ...) SEC_FORMAT_CHECK(4, 5);
/** @brief snprintf_s with a va_list. */
SEC_API int vsnprintf_s(char *dst, size_t dstMax, size_t count, const char *format, va_list args)
    SEC_FORMAT_CHECK(4, 0);
/**
 * @brief Format into dst; a text that does not fit is cut to dstMax - 1
 *        characters and counts as success (the result is dstMax - 1).
 */
SEC_API int snprintf_truncated_s(char *dst, size_t dstMax, const char *format, ...) SEC_FORMAT_CHECK(3, 4);
/** @brief snprintf_truncated_s with a va_list. */
SEC_API int vsnprintf_truncated_s(char *dst, size_t dstMax, const char *format, va_list args) SEC_FORMAT_CHECK(3, 0);
/** @brief sprintf_s in wide characters (no compile-time format check). */
SEC_API int swprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, ...);
/** @brief swprintf_s with a va_list. */
SEC_API int vswprintf_s(wchar_t *dst, size_t dstMax, const wchar_t *format, va_list args);

/* ---- Formatted input ---- */

/**
 * @brief Read fields from the string buffer as format describes.
 *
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
 *
 * errno may change and carries no result: a floating field converted by the
 * platform's strtod can leave ERANGE behind, the wide forms' conversions
 * EILSEQ, the stream forms what the stream reads set. Reentrant; the
 * multibyte conversions follow the process's current locale.
 */
SEC_API int sscanf_s(const char *buffer, const char *format, ...);
/** @brief sscanf_s with a va_list. */
SEC_API int vsscanf_s(const char *buffer, const char *format, va_list args);
/** @brief sscanf_s reading standard input. */
SEC_API int scanf_s(const char *format, ...);
/** @brief scanf_s with a va_list. */
SEC_API int vscanf_s(const char *format, va_list args);
/** @brief sscanf_s reading stream. */
SEC_API int fscanf_s(FILE *stream, const char *format, ...);
/** @brief fscanf_s with a va_list. */
SEC_API int vfscanf_s(FILE *stream, const char *format, va_list args);

/** @brief sscanf_s in wide characters. */
SEC_API int swscanf_s(const wchar_t *buffer, const wchar_t *format, ...);
/** @brief swscanf_s with a va_list. */
SEC_API int vswscanf_s(const wchar_t *buffer, const wchar_t *format, va_list args);
/** @brief swscanf_s reading standard input. */
SEC_API int wscanf_s(const wchar_t *format, ...);
/** @brief wscanf_s with a va_list. */
SEC_API int vwscanf_s(const wchar_t *format, va_list args);
/** @brief swscanf_s reading stream. */
SEC_API int fwscanf_s(FILE *stream, const wchar_t *format, ...);
/** @brief fwscanf_s with a va_list. */
SEC_API int vfwscanf_s(FILE *stream, const wchar_t *format, va_list args);

/**
 * @brief Clears the first destination of a scan whose input string was refused.
 *
 * When the first conversion of format is an unsuppressed %s (or, for an
 * empty buffer, %c, %s or %[), stores a zero character in its destination,
 * given a capacity of at least 1. Nothing happens otherwise.
 */
SEC_API void SecClearDestBuf(const char *buffer, const char *format, va_list args);
/** @brief SecClearDestBuf in wide characters. */
SEC_API void SecClearDestBufW(const wchar_t *buffer, const wchar_t *format, va_list args);

/** @brief The input source of one scan, built by the scanf functions; opaque. */
typedef struct ScanSource ScanSource;
/**
 * @brief The narrow engine behind the scanf family.
 *
 * It returns what the scanf functions return, except that a format error or
 * null destination gives -2 (unless input had ended). The source is built by
 * those functions for one call and is opaque here; a null source or format is
 * refused with -1.
 */
SEC_API int SecInputS(ScanSource *stream, const char *format, va_list args);
/** @brief The wide engine behind the wide scanf family, with the results of SecInputS. */
SEC_API int SecInputSW(ScanSource *stream, const wchar_t *format, va_list args);

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* QUORVANTIS_BOUNDED_BOUNDED_H */
