/*
 * Instantiates the scan engine for narrow and wide formats, behind outer entry points that turn
 * away a null source or format first.
 */
#include "bounded/internal/scan_engine.h"

#include "bounded/internal/scan_input.h"

namespace quorvantis {
namespace bounded {

int SecScanNarrow(ScanSource *stream, const char *format, va_list args)
{
    // Holds a va_copy, so fetching destinations never advances the caller's args.
    VaScanArgs list(args);
    return ScanEngine<NarrowScanTraits, VaScanArgs>(stream, format, &list).Run();
}

int SecScanWide(ScanSource *stream, const wchar_t *format, va_list args)
{
    VaScanArgs list(args);
    // The temporary engine's destructor frees any wide set once Run has returned.
    return ScanEngine<WideScanTraits, VaScanArgs>(stream, format, &list).Run();
}

} // namespace bounded
} // namespace quorvantis

// Outside callers reach the engines directly, without the wrappers' checks.
int SecInputS(ScanSource *stream, const char *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        // Same result as input ending before any conversion; the source is neither read nor
        // released.
        return -1;
    }
    return quorvantis::bounded::SecScanNarrow(stream, format, args);
}

int SecInputSW(ScanSource *stream, const wchar_t *format, va_list args)
{
    if (stream == nullptr || format == nullptr) {
        return -1;
    }
    return quorvantis::bounded::SecScanWide(stream, format, args);
}
