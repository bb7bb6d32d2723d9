/*
 * The exported engines behind the scanf family (declared in the public
 * header): SecInputS reads narrow characters under a narrow format,
 * SecInputSW wide characters under a wide format. Each releases the source
 * before it returns. A null source or format is refused with -1, nothing read.
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_INPUT_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_INPUT_H

#include <stdarg.h>
#include <wchar.h>

#include "bounded/bounded.h"
#include "bounded/internal/scan_source.h"

namespace quorvantis {
namespace bounded {
// The same engines for the library's own wrappers: hidden, so the calls bind
// inside the library instead of going through the exported (interposable) names.
int SecScanNarrow(ScanSource *stream, const char *format, va_list args);
int SecScanWide(ScanSource *stream, const wchar_t *format, va_list args);
} // namespace bounded
} // namespace quorvantis

#endif
