// The two engines, the only instantiations of FormatEngine. The public
// wrappers call FormatNarrow / FormatWide directly, not through the exported
// (interposable) names.
#include "bounded/internal/format_entry.h"

#include "bounded/bounded.h"
#include "bounded/internal/format_args.h"
#include "bounded/internal/format_engine.h"

namespace quorvantis::bounded {

int FormatNarrow(char *dst, int size, const char *format, va_list args)
{
    VaArgs source(args);
    return FormatEngine(dst, size, format, source);
}

int FormatWide(wchar_t *dst, int size, const wchar_t *format, va_list args)
{
    VaArgs source(args);
    return FormatEngine(dst, size, format, source);
}

} // namespace quorvantis::bounded

// Called directly, the engines refuse what would write outside dst.
int SecVsnprintfImpl(char *dst, int size, const char *format, va_list args)
{
    if (dst == nullptr || size < 1 || format == nullptr) {
        return -1;
    }
    return quorvantis::bounded::FormatNarrow(dst, size, format, args);
}

int SecVswprintfImpl(wchar_t *dst, int size, const wchar_t *format, va_list args)
{
    if (dst == nullptr || size < 1 || format == nullptr) {
        return -1;
    }
    return quorvantis::bounded::FormatWide(dst, size, format, args);
}
