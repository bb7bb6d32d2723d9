// The floating converter of the output engine: e E f F g G. A double gets
// the library's own text where it is the platform's to the byte
// (format_float_exact.h); a long double, and every other double, go to the
// platform's vsnprintf, whose text is emitted as it comes.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_FLOAT_CONVERTER_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_FLOAT_CONVERTER_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bounded/internal/format_conversion.h"
#include "bounded/internal/format_converter.h"
#include "bounded/internal/format_emit.h"
#include "bounded/internal/format_float.h"
#include "bounded/internal/format_float_exact.h"
#include "bounded/internal/format_sink.h"
#include "bounded/internal/inline_mem.h"

namespace quorvantis::bounded {

struct FreeDeleter {
    void operator()(void *p) const { free(p); }
};
using HeapChars = std::unique_ptr<char, FreeDeleter>;

inline constexpr int kMaxFloatPrecision = 214748011;
inline constexpr int kMaxLongDoublePrecision = 214743388;
inline constexpr size_t kFloatWorkExtra = 351;       // sign, 309 integer digits, point, exponent
inline constexpr size_t kLongDoubleWorkExtra = 4974; // the same for 4933 integer digits
inline constexpr size_t kLocalWorkSize = 512;
inline constexpr size_t kLocalConversionSize = 16;

// Only a conversion without size markers (I32 included, though it leaves
// no size behind) and without '*' goes to the platform as written; any
// other is copied as CopyFloatConversion says.
inline bool GoesAsWritten(const FormatRecord &record)
{
    return (record.flags & kSizeMask) == 0 && !record.widthFromArg && !record.precisionFromArg;
}

// The conversion [begin, end) as written, terminated. One that ends the
// format already is, and the platform reads it in place; any other is copied
// into copy, which holds end - begin + 1 bytes.
inline const char *TerminatedConversion(const char *begin, const char *end, char *copy)
{
    if (*end == '\0') {
        return begin;
    }
    const size_t length = static_cast<size_t>(end - begin);  // at least "%f"
    if (length <= kSecCopySmallMax) {
        SecCopySmall(copy, begin, length);
    } else {
        memcpy(copy, begin, length);
    }
    copy[length] = '\0';
    return copy;
}

// ("%*.*f", 7, 2, x): the '*' values go first, in their order; the platform
// left-justifies on a negative width.
template <class T>
int FormatFloatValue(char *work, size_t workSize, const char *conversion, const FormatRecord &record, T value)
{
    if (!record.widthFromArg && !record.precisionFromArg) {
        return SecFormatFloat(work, workSize, conversion, value);
    }
    const int width = record.Has(kFlagLeft) ? -record.width : record.width;
    if (!record.precisionFromArg) {
        return SecFormatFloat(work, workSize, conversion, width, value);
    }
    if (!record.widthFromArg) {
        return SecFormatFloat(work, workSize, conversion, record.precision, value);
    }
    return SecFormatFloat(work, workSize, conversion, width, record.precision, value);
}

// The platform's text for value into work (workSize bytes); copy holds
// convEnd - convBegin + 1 bytes for the conversion. Returns the platform's
// count.
template <class T, class Char>
int RenderPlatformText(char *work, size_t workSize, char *copy, const FormatRecord &record, const Char *convBegin,
                       const Char *convEnd, T value)
{
    if constexpr (sizeof(Char) == 1) {
        if (GoesAsWritten(record)) {
            return SecFormatFloat(work, workSize, TerminatedConversion(convBegin, convEnd, copy), value);
        }
    }
    CopyFloatConversion(convBegin, convEnd, sizeof(T) > sizeof(double), copy);
    return FormatFloatValue(work, workSize, copy, record, value);
}

// Renders value into work (workSize bytes) and emits the platform's text as
// it comes. Out of line on purpose: seeing the bound of the local work area,
// the compiler would expand the sink's block copy as a string move that is
// slow for short texts.
template <class T, class Char>
__attribute__((noinline)) EmitStatus RenderFloatIn(char *work, size_t workSize, char *copy, const FormatRecord &record,
                                                   const Char *convBegin, const Char *convEnd, T value,
                                                   FormatSink<Char> &sink)
{
    const int n = RenderPlatformText(work, workSize, copy, record, convBegin, convEnd, value);
    if (n < 0 || static_cast<size_t>(n) >= workSize) {
        return EmitStatus::Ok;
    }
    if constexpr (sizeof(Char) == 1) {
        return ToStatus(sink.Write(work, static_cast<size_t>(n)));
    } else {
        return EmitOtherWidth(work, static_cast<size_t>(n), sink);
    }
}

// A work area or a conversion copy too large for the local buffers; kept out
// of the common path so that its heap scaffolding costs nothing there.
// Exhausted memory prints nothing.
template <class T, class Char>
__attribute__((noinline)) EmitStatus RenderFloatOnHeap(size_t workSize, const FormatRecord &record,
                                                       const Char *convBegin, const Char *convEnd, T value,
                                                       FormatSink<Char> &sink)
{
    char localWork[kLocalWorkSize];
    HeapChars heapWork;
    char *work = localWork;
    if (workSize > kLocalWorkSize) {
        heapWork.reset(static_cast<char *>(malloc(workSize)));
        work = heapWork.get();
        if (work == nullptr) {
            return EmitStatus::Ok;
        }
    }
    const size_t convLength = static_cast<size_t>(convEnd - convBegin);
    char localConversion[kLocalConversionSize];
    HeapChars heapConversion;
    char *copy = localConversion;
    if (convLength >= kLocalConversionSize) {
        heapConversion.reset(static_cast<char *>(malloc(convLength + 1)));
        copy = heapConversion.get();
        if (copy == nullptr) {
            return EmitStatus::Ok;
        }
    }
    return RenderFloatIn(work, workSize, copy, record, convBegin, convEnd, value, sink);
}

// The work area and conversion copy for one value; T is double or long
// double. A precision beyond the ceiling prints nothing.
template <class T, class Char>
EmitStatus RenderFloat(FormatRecord &record, const Char *convBegin, const Char *convEnd, T value, FormatSink<Char> &sink)
{
    constexpr bool kLong = sizeof(T) > sizeof(double);
    if (record.precision < 0) {
        record.precision = 6;
    }
    if (record.precision > (kLong ? kMaxLongDoublePrecision : kMaxFloatPrecision)) {
        return EmitStatus::Ok;
    }
    size_t workSize = static_cast<size_t>(record.precision) + (kLong ? kLongDoubleWorkExtra : kFloatWorkExtra);
    // A width equal to the base size fills it exactly and leaves no byte for
    // the platform's terminator, so it needs the wider area too: ("%357f", 1.0)
    // would otherwise print nothing while %356f and %358f print.
    if (static_cast<size_t>(record.width) >= workSize) {
        workSize = static_cast<size_t>(record.width) + 2;
    }
    if (workSize > kLocalWorkSize || static_cast<size_t>(convEnd - convBegin) >= kLocalConversionSize) {
        return RenderFloatOnHeap(workSize, record, convBegin, convEnd, value, sink);
    }
    char work[kLocalWorkSize];
    char copy[kLocalConversionSize];
    return RenderFloatIn(work, workSize, copy, record, convBegin, convEnd, value, sink);
}

// The library's own text of a double (length characters of text, without
// the sign), emitted as any other conversion's: sign, then width, zero
// padding or left justification. The work-size rules never suppress it:
// the work area always exceeds both the width and the longest text a
// precision allows, so the platform's count would have fitted too.
template <class Char>
QV_FORMAT_HOT EmitStatus EmitExactFloat(const FormatRecord &record, double value, const char *text, size_t length,
                                        FormatSink<Char> &sink)
{
    ConvertedText converted;
    const char sign = std::signbit(value) ? '-' : record.Has(kFlagSign) ? '+' : record.Has(kFlagSpace) ? ' ' : 0;
    if (sign != 0) {
        converted.prefix[0] = sign;
        converted.prefixLength = 1;
    }
    converted.length = length;
    if constexpr (sizeof(Char) == 1) {
        converted.text = text;
        return EmitConversion(record, converted, sink);
    } else {
        wchar_t wide[kExactFloatCapacity];
        for (size_t i = 0; i < length; ++i) {
            wide[i] = static_cast<wchar_t>(text[i]);
        }
        converted.text = wide;
        converted.wide = true;
        return EmitConversion(record, converted, sink);
    }
}

// A double: the library's own text where it is the platform's to the byte
// (format_float_exact.h), else the platform's.
template <class Char>
QV_FORMAT_HOT EmitStatus RenderDouble(FormatRecord &record, const Char *convBegin, const Char *convEnd, double value,
                                      FormatSink<Char> &sink)
{
    if (record.precision < 0) {
        record.precision = 6;
    }
    if (record.precision <= kMaxExactPrecision && FloatEnvironmentIsExact()) {
        char text[kExactFloatCapacity];
        const size_t length =
            ExactFloatText(value, record.conversion, record.precision, record.Has(kFlagAlternate), text);
        if (length != 0) {
            return EmitExactFloat(record, value, text, length, sink);
        }
    }
    return RenderFloat(record, convBegin, convEnd, value, sink);
}

// e E f F g G. A long double, and a double the library does not render
// itself, go to the platform, which applies width, flags and precision; its
// text is emitted as it comes. The argument is always taken, even when
// nothing is printed.
template <class Char, class Args>
QV_FORMAT_HOT EmitStatus ConvertFloat(FormatRecord &record, const Char *convBegin, const Char *convEnd, Args &args,
                                      FormatSink<Char> &sink)
{
    if (record.Has(kSizeLongDouble)) {
        return RenderFloat(record, convBegin, convEnd, args.NextLongDouble(), sink);
    }
    return RenderDouble(record, convBegin, convEnd, args.NextDouble(), sink);
}

} // namespace quorvantis::bounded

#endif
