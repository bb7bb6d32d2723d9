#include "bounded/internal/format_float.h"

#include <cstdarg>
#include <cstdio>

#include "bounded/internal/format_tables.h"

namespace quorvantis::bounded {

int SecFormatFloat(char *work, size_t workSize, const char *conversion, ...)
{
    va_list args;
    va_start(args, conversion);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = vsnprintf(work, workSize, conversion, args);
#pragma GCC diagnostic pop
    va_end(args);
    return n;
}

template <class Char>
void CopyFloatConversion(const Char *begin, const Char *end, bool longDouble, char *out)
{
    // The grammar admits only characters below 0x7F inside a conversion,
    // so keeping the low 8 bits of a wide one is exact.
    auto low8 = [](Char c) { return static_cast<char>(static_cast<unsigned char>(c)); };
    const Char *last = end - 1;  // the conversion letter
    size_t n = 0;
    bool afterStar = false;
    for (const Char *p = begin; p < last; ++p) {
        const char c = low8(*p);
        const CharClass cls = ClassOf(c);
        if (c == 'I' && last - p > 2 && ((p[1] == '6' && p[2] == '4') || (p[1] == '3' && p[2] == '2'))) {
            p += 2;
            continue;
        }
        if (cls == CharClass::Size) {
            continue;
        }
        if (c == '*') {
            afterStar = true;
        } else if (c == '.') {
            afterStar = false;
        } else if (afterStar && (cls == CharClass::Digit || cls == CharClass::Zero)) {
            continue;
        }
        out[n++] = c;
    }
    if (longDouble) {
        out[n++] = 'L';  // replaces the L or q that was left out, so n stays in bounds
    }
    out[n++] = low8(*last);
    out[n] = '\0';
}

template void CopyFloatConversion<char>(const char *, const char *, bool, char *);
template void CopyFloatConversion<wchar_t>(const wchar_t *, const wchar_t *, bool, char *);

} // namespace quorvantis::bounded
