/*
 * Host stand-in for the platform logging service.
 *
 * Each message becomes one line, sent where QUORVANTIS_LOG says: unset or
 * empty drops it, "stderr" writes it to standard error, any other value names
 * the file it is appended to (./stderr for a file of that name):
 *   2026-12-22 11:28:18.123 4242 I 0xD002562 Quorvantis: text
 * The "{public}" / "{private}" markers of the format are dropped before
 * formatting, and one trailing newline of the text is removed.
 */
#ifndef QUORVANTIS_PLATFORM_HILOG_H
#define QUORVANTIS_PLATFORM_HILOG_H

#ifdef __cplusplus
extern "C" {
#endif

/* moduleId and formatOffset serve the device's dictionary logging; the host ignores them. */
int HiLogPrintDictNew(int type, int level, unsigned int domain, const char *tag,
                      unsigned int moduleId, unsigned int formatOffset, const char *fmt, ...);

#ifdef __cplusplus
}
#endif

#endif
