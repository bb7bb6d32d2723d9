// The two exported engines, the only instantiations of FormatEngine.
#include "bounded/internal/format_engine.h"

#include "bounded/bounded.h"
#include "bounded/internal/format_args.h"

using quorvantis::bounded::FormatEngine;
using quorvantis::bounded::VaArgs;

int SecVsnprintfImpl(char *dst, int size, const char *format, va_list args)
{
    VaArgs source(args);
    return FormatEngine(dst, size, format, source);
}

int SecVswprintfImpl(wchar_t *dst, int size, const wchar_t *format, va_list args)
{
    VaArgs source(args);
    return FormatEngine(dst, size, format, source);
}
