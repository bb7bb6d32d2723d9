// Emission of a converted text: padding counted in the text's own
// characters, the prefix, and text of the other width converted on the way.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_EMIT_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_EMIT_H

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <type_traits>

#include "bounded/internal/format_conversion.h"
#include "bounded/internal/format_converter.h"
#include "bounded/internal/format_sink.h"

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

} // namespace quorvantis::bounded

#endif
