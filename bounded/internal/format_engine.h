// The output engine shared by the narrow and the wide entry points: copy the
// text between conversions, parse each conversion, hand it to its converter.
// Instantiated only as SecVsnprintfImpl / SecVswprintfImpl.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ENGINE_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ENGINE_H

#include <cstring>

#include "bounded/internal/format_conversion.h"
#include "bounded/internal/format_converter.h"
#include "bounded/internal/format_emit.h"
#include "bounded/internal/format_float_converter.h"
#include "bounded/internal/format_int_digits.h"
#include "bounded/internal/format_parser.h"
#include "bounded/internal/format_sink.h"
#include "bounded/internal/string_scan.h"

namespace quorvantis::bounded {

template <class Char, class Args>
QV_FORMAT_HOT EmitStatus PerformConversion(FormatRecord &record, const Char *convBegin, const Char *convEnd, Args &args,
                             FormatSink<Char> &sink)
{
    switch (record.conversion) {
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        return ConvertFloat(record, convBegin, convEnd, args, sink);
    default:
        break;
    }
    ConvertedText text;
    switch (record.conversion) {
    case 'c':
    case 'C':
        ConvertChar<Char>(record, args, text);
        break;
    case 's':
    case 'S':
        ConvertString<Char>(record, args, text);
        break;
    default: {  // d i o u x X p
        IntDigits<Char> digits;
        ConvertInteger(record, args, digits, text);
        return EmitConversion(record, text, sink);
    }
    }
    return EmitConversion(record, text, sink);
}

// Runs between conversions are mostly empty or a separator or two ("|",
// ", "): the first two bytes are tested one by one, and only a longer run
// pays for the library's block scan.
inline const char *FindPercentOrEnd(const char *p)
{
    if (p[0] == '%' || p[0] == '\0') {
        return p;
    }
    if (p[1] == '%' || p[1] == '\0') {
        return p + 1;
    }
    return SecFindByteOrEnd(p + 2, '%');
}

inline const wchar_t *FindPercentOrEnd(const wchar_t *p)
{
    while (*p != L'%' && *p != L'\0') {
        ++p;
    }
    return p;
}

// Any conversion but a bare decimal; cursor points just past its '%' and is
// left past its last character. Out of line, so that the loop of the engine
// keeps few registers and a short prologue for text and bare decimals.
template <class Char, class Args>
__attribute__((noinline)) EmitStatus FormatConversion(const Char *&cursor, Args &args, FormatSink<Char> &sink)
{
    const Char *convBegin = cursor - 1;
    FormatRecord record;
    switch (ParseConversion(cursor, args, record)) {
    case ParseOutcome::Conversion:
        return PerformConversion(record, convBegin, cursor, args, sink);
    case ParseOutcome::Literal:
        return ToStatus(sink.Put(Char(record.conversion)));
    default:
        return EmitStatus::Failed;
    }
}

// size counts the terminator and is at least 1. Returns the characters
// written, kFormatTruncated (dst holds size - 1 of them and a terminator) or
// kFormatError (dst[0] is the terminator). Inlined into its one caller per
// width, which saves a call.
template <class Char, class Args>
QV_FORMAT_HOT int FormatEngine(Char *dst, int size, const Char *format, Args &args)
{
    FormatSink<Char> sink(dst, size);
    const Char *p = format;
    for (;;) {
        // Outside a conversion only '%' changes state, so the text up to
        // it is copied as one run.
        const Char *run = p;
        p = FindPercentOrEnd(p);
        if (p != run && !sink.Write(run, static_cast<size_t>(p - run))) {
            return sink.Truncate();
        }
        if (*p == Char(0)) {
            return sink.Finish();
        }
        ++p;
        if (IsBareDecimal(*p)) {
            if (!EmitBareDecimal(*p++, args, sink)) {
                return sink.Truncate();
            }
            continue;
        }
        switch (FormatConversion(p, args, sink)) {
        case EmitStatus::Ok: break;
        case EmitStatus::Truncated: return sink.Truncate();
        case EmitStatus::Failed: return sink.Fail();
        }
    }
}

} // namespace quorvantis::bounded

#endif
