#include "bounded/internal/scan_engine.h"

#include "bounded/internal/scan_input.h"

using quorvantis::bounded::NarrowScanTraits;
using quorvantis::bounded::ScanEngine;
using quorvantis::bounded::ScanSource;
using quorvantis::bounded::VaScanArgs;
using quorvantis::bounded::WideScanTraits;

int SecInputS(ScanSource *stream, const char *format, va_list args)
{
    VaScanArgs list(args);
    return ScanEngine<NarrowScanTraits, VaScanArgs>(stream, format, &list).Run();
}

int SecInputSW(ScanSource *stream, const wchar_t *format, va_list args)
{
    VaScanArgs list(args);
    return ScanEngine<WideScanTraits, VaScanArgs>(stream, format, &list).Run();
}
