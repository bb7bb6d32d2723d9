/*
 * Clearing the first string destination when the scanf functions refuse the
 * input string: an empty input clears a %c, %s or %[ destination, an
 * over-long one only a %s destination, so that the caller never finds stale
 * text there.
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_CLEAR_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_CLEAR_H

#include <stdarg.h>
#include <string.h>
#include <wchar.h>

#include "bounded/internal/scan_set.h"
#include "bounded/internal/scan_conversion.h"

namespace quorvantis {
namespace bounded {

template <class Char>
void SecClearFirstDest(const Char *buffer, const Char *format, va_list *args)
{
    if (buffer == nullptr || format == nullptr) {
        return;
    }
    const Char *p = format;
    while (*p != 0 && FormatUnit(*p) != '%') {
        ++p;
    }
    if (*p == 0) {
        return;
    }
    ++p;
    ScanRecord record;
    if (SecDecodeScanFlag(&p, &record) != DecodeResult::Ok || record.suppress) {
        return;
    }
    uint32_t lower = SecLowerLetter(record.letter);
    if (lower != 'c' && lower != 's' && lower != SCAN_SET_LETTER) {
        return;
    }
    if (lower == SCAN_SET_LETTER) {
        NoScanSet none;
        bool complement;
        if (record.letter == SCAN_BRACE_LETTER || SecBuildScanSet(p + 1, &none, &complement) == nullptr) {
            return;
        }
    }
    if (*buffer != 0 && lower != 's') {
        return;
    }
    void *dest = va_arg(*args, void *);
    unsigned capacity = va_arg(*args, unsigned);
    if (capacity == 0 || dest == nullptr) {
        return;
    }
    if (record.isWideChar == SCAN_DEST_WIDE) {
        wchar_t zero = 0;
        memcpy(dest, &zero, sizeof(zero));
    } else {
        *static_cast<char *>(dest) = 0;
    }
}

} // namespace bounded
} // namespace quorvantis

#endif
