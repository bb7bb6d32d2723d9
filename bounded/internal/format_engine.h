// The output engine shared by the narrow and the wide entry points: copy the
// text between conversions, parse each conversion, convert it, emit it
// with its padding. Instantiated only as SecVsnprintfImpl / SecVswprintfImpl.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ENGINE_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_ENGINE_H

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <type_traits>

#include "bounded/internal/format_conversion.h"
#include "bounded/internal/format_converter.h"
#include "bounded/internal/format_float.h"
#include "bounded/internal/format_float_exact.h"
#include "bounded/internal/format_int_digits.h"
#include "bounded/internal/format_parser.h"
#include "bounded/internal/format_sink.h"
#include "bounded/internal/inline_mem.h"

namespace quorvantis::bounded {

enum class EmitStatus { Ok, Truncated, Failed };

inline EmitStatus ToStatus(bool fitted)
{
    return fitted ? EmitStatus::Ok : EmitStatus::Truncated;
}

// Wide text into narrow output, one wide character at a time. The restartable
// conversions keep their state here, not in the C library, so concurrent
// calls do not share it.
inline EmitStatus EmitOtherWidth(const wchar_t *text, size_t length, FormatSink<char> &sink)
{
    mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (size_t i = 0; i < length; ++i) {
        const size_t n = wcrtomb(bytes, text[i], &state);
        if (n == static_cast<size_t>(-1)) {
            return EmitStatus::Failed;
        }
        if (!sink.Write(bytes, n)) {
            return EmitStatus::Truncated;
        }
    }
    return EmitStatus::Ok;
}

// Narrow text into wide output, one multibyte character at a time; the
// sequence must end within length bytes.
inline EmitStatus EmitOtherWidth(const char *text, size_t length, FormatSink<wchar_t> &sink)
{
    mbstate_t state{};
    const size_t maxBytes = MB_CUR_MAX;
    while (length > 0) {
        wchar_t wc = 0;
        size_t n = mbrtowc(&wc, text, length < maxBytes ? length : maxBytes, &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
            return EmitStatus::Failed;
        }
        if (n == 0) {
            n = 1;  // an embedded NUL (from %hc of 0) is one character too
        }
        if (!sink.Put(wc)) {
            return EmitStatus::Truncated;
        }
        text += n;
        length -= n;
    }
    return EmitStatus::Ok;
}

template <class Char>
QV_FORMAT_HOT EmitStatus EmitText(const ConvertedText &text, FormatSink<Char> &sink)
{
    constexpr bool kWideEngine = sizeof(Char) != 1;
    if (text.wide == kWideEngine) {
        return ToStatus(sink.Write(static_cast<const Char *>(text.text), text.length));
    }
    using Other = std::conditional_t<kWideEngine, char, wchar_t>;
    return EmitOtherWidth(static_cast<const Other *>(text.text), text.length, sink);
}

template <class Char>
QV_FORMAT_HOT bool EmitPrefix(const ConvertedText &text, FormatSink<Char> &sink)
{
    for (int i = 0; i < text.prefixLength; ++i) {
        if (!sink.Put(Char(text.prefix[i]))) {
            return false;
        }
    }
    return true;
}

// Padding is counted in the text's own characters, then: spaces, prefix,
// zeros, text, spaces. ("%-5d", 42) -> "42   "; ("%05d", -42) -> "-0042".
// Out of line: most conversions have no padding, and the registers these
// steps keep live would cost every one of them a longer prologue.
template <class Char>
__attribute__((noinline)) EmitStatus EmitPadded(const FormatRecord &record, const ConvertedText &text,
                                                int64_t padding, FormatSink<Char> &sink)
{
    const bool left = record.Has(kFlagLeft);
    const bool zero = record.Has(kFlagZero);
    if (!left && !zero && !sink.Pad(Char(' '), static_cast<size_t>(padding))) {
        return EmitStatus::Truncated;
    }
    if (!EmitPrefix(text, sink)) {
        return EmitStatus::Truncated;
    }
    if (zero && !left && !sink.Pad(Char('0'), static_cast<size_t>(padding))) {
        return EmitStatus::Truncated;
    }
    const EmitStatus status = EmitText(text, sink);
    if (status != EmitStatus::Ok) {
        return status;
    }
    if (left && !sink.Pad(Char(' '), static_cast<size_t>(padding))) {
        return EmitStatus::Truncated;
    }
    return EmitStatus::Ok;
}

template <class Char>
QV_FORMAT_HOT EmitStatus EmitConversion(const FormatRecord &record, const ConvertedText &text, FormatSink<Char> &sink)
{
    const int64_t padding =
        static_cast<int64_t>(record.width) - static_cast<int64_t>(text.length) - text.prefixLength;
    if (padding <= 0) {
        // Nothing to pad, as for most bare conversions: the prefix and the text.
        return EmitPrefix(text, sink) ? EmitText(text, sink) : EmitStatus::Truncated;
    }
    return EmitPadded(record, text, padding, sink);
}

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

// "%d", "%i" or "%u" with nothing between the '%' and the letter, the most
// common conversion: an int, its sign and its digits, none of the record's
// steps to take. The same text and truncation as the general path.
template <class Char>
QV_FORMAT_HOT bool IsBareDecimal(Char c)
{
    return c == Char('d') || c == Char('i') || c == Char('u');
}

template <class Char, class Args>
QV_FORMAT_HOT bool EmitBareDecimal(Char conversion, Args &args, FormatSink<Char> &sink)
{
    const int value = args.NextInt();
    auto magnitude = static_cast<uint32_t>(value);
    if (conversion != Char('u') && value < 0) {
        if (!sink.Put(Char('-'))) {
            return false;
        }
        magnitude = 0u - magnitude;  // INT_MIN keeps its magnitude 2147483648
    }
    IntDigits<Char> digits;
    digits.Format(magnitude, 10, kLowerDigits);
    digits.ZeroPadTo(1);
    return sink.Write(digits.Data(), static_cast<size_t>(digits.Length()));
}

// Most runs between conversions are short, and a library scan only pays
// off on the long ones.
inline const char *FindPercentOrEnd(const char *p)
{
    for (int i = 0; i < 16; ++i, ++p) {
        if (*p == '%' || *p == '\0') {
            return p;
        }
    }
    return strchrnul(p, '%');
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
