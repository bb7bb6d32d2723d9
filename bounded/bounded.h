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

#ifdef __cplusplus
}
#endif

#endif /* QUORVANTIS_BOUNDED_BOUNDED_H */
