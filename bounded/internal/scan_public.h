// What the narrow and wide scanf families share between their public entries:
// argument refusals, the choice of source and the mapping of the result. The
// exported functions call these rather than each other, because calls between
// exported names would go through the interposable entries.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_PUBLIC_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_PUBLIC_H

#include <stdarg.h>
#include <stdio.h>

#include "bounded/internal/diagnose.h"
#include "bounded/internal/scan_clear.h"
#include "bounded/internal/scan_input.h"
#include "bounded/internal/string_scan.h"

namespace quorvantis::bounded {

inline int SecScan(ScanSource *source, const char *format, va_list args)
{
    return SecScanNarrow(source, format, args);
}

inline int SecScan(ScanSource *source, const wchar_t *format, va_list args)
{
    return SecScanWide(source, format, args);
}

inline int SecPublicScanResult(int engineResult)
{
    return engineResult < 0 ? -1 : engineResult;
}

template <typename Char>
void SecClearDest(const Char *buffer, const Char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    SecClearFirstDest(buffer, format, &copy);
    va_end(copy);
}

// The input string's length, at most max: narrow text by the library's own
// block-wise scan (one call fewer than the platform's strnlen), wide text by
// the platform's wcsnlen.
inline size_t SecInputLength(const char *buffer, size_t max)
{
    return SecScanLength(buffer, max);
}

inline size_t SecInputLength(const wchar_t *buffer, size_t max)
{
    return wcsnlen(buffer, max);
}

template <typename Char>
int SecScanBuffer(const Char *buffer, const Char *format, va_list args)
{
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    constexpr size_t limit = SecCharTraits<Char>::maxLen;
    const size_t length = SecInputLength(buffer, limit + 1);
    if (length == 0 || length > limit) {
        SecClearDest(buffer, format, args);
        return -1;
    }
    ScanSource source = SecMakeStringSource(buffer, length * sizeof(Char));
    return SecPublicScanResult(SecScan(&source, format, args));
}

template <typename Char>
int SecScanStdin(const Char *format, va_list args)
{
    if (format == nullptr || stdin == nullptr) {
        return -1;
    }
    ScanSource source = SecMakeUnbufferedSource(stdin);
    return SecPublicScanResult(SecScan(&source, format, args));
}

template <typename Char>
int SecScanStream(FILE *stream, const Char *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        return -1;
    }
    if (stream == stdin) {
        return SecScanStdin(format, args);
    }
    ScanSource source = SecMakeFileSource(stream);
    return SecPublicScanResult(SecScan(&source, format, args));
}

} // namespace quorvantis::bounded

#endif
