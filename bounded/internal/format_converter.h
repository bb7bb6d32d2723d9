// Converters: turn one parsed conversion and its argument into a text and
// a prefix. They never look at the destination; emission and capacity belong
// to the engine and the sink. The one exception is the bare decimal, which
// puts its sign and digits into the sink itself (beside ConvertInteger, the
// general path of the same conversions).
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_CONVERTER_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_CONVERTER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "bounded/internal/format_conversion.h"
#include "bounded/internal/format_int_digits.h"
#include "bounded/internal/format_sink.h"
#include "bounded/internal/format_tables.h"

namespace quorvantis::bounded {

struct ConvertedText {
    const void *text = nullptr;
    size_t length = 0;  // in the text's own characters
    bool wide = false;  // wchar_t text, else char text
    char prefix[2] = {};
    int prefixLength = 0;
    char narrowChar = 0;  // storage for %c
    wchar_t wideChar = 0;
};

inline constexpr size_t kMaxNarrowTextLength = size_t{1} << 31;
inline constexpr size_t kMaxWideTextLength = size_t{1} << 29;

// Which conversions produce wide text, per engine: a 'C' or 'S' is the
// other width of 'c' or 's', and h / l / w pick a width explicitly.
template <class Char>
bool CharIsWide(const FormatRecord &record)
{
    const bool upper = record.conversion == 'C';
    if constexpr (sizeof(Char) == 1) {
        return upper ? !record.Has(kSizeShort) : record.Has(kSizeLong | kSizeWide);
    } else {
        return upper ? record.Has(kSizeLong | kSizeWide) : !record.Has(kSizeShort);
    }
}

template <class Char>
bool StringIsWide(const FormatRecord &record)
{
    if constexpr (sizeof(Char) == 1) {
        return record.conversion == 'S' ? !record.Has(kSizeShort) : record.Has(kSizeLong | kSizeWide);
    } else {
        return record.Has(kSizeLong) && !record.Has(kSizeShort);
    }
}

// Length of a string argument; with a precision the string is read no
// further than that, and precision 0 reads nothing.
inline size_t NarrowTextLength(const char *s, int precision)
{
    if (precision >= 0) {
        return strnlen(s, static_cast<size_t>(precision));
    }
    const size_t n = strlen(s);
    return n >= kMaxNarrowTextLength ? 0 : n;
}

inline size_t WideTextLength(const wchar_t *s, int precision)
{
    const size_t n = precision >= 0 ? wcsnlen(s, static_cast<size_t>(precision)) : wcslen(s);
    return n >= kMaxWideTextLength ? 0 : n;
}

// d i u o x X p. The digits land in digits, which must outlive out.
// ("%+.3d", 5) -> prefix "+", text "005"; ("%#x", 0) -> text "0".
template <class Char, class Args>
QV_FORMAT_HOT void ConvertInteger(FormatRecord &record, Args &args, IntDigits<Char> &digits, ConvertedText &out)
{
    const char conv = record.conversion;
    uint64_t magnitude = 0;
    if (conv == 'p') {
        record.precision = 0;
        record.Set(kPointer | kSize64 | kFlagAlternate);
        magnitude = reinterpret_cast<uintptr_t>(args.NextPointer());
        if (magnitude == 0) {
            out.wide = sizeof(Char) != 1;
            out.text = out.wide ? static_cast<const void *>(kNilWidePointer) : static_cast<const void *>(kNilPointer);
            out.length = sizeof(kNilPointer) - 1;
            record.Clear(kFlagZero);
            return;
        }
    } else {
        const bool isSigned = conv == 'd' || conv == 'i';
        bool only32 = true;
        uint64_t raw;
        if (record.Has(kSizeWide64First)) {
            raw = args.NextInt64();
            only32 = false;
        } else if (record.Has(kSizeChar)) {
            const int v = args.NextInt();
            raw = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(v)))
                           : static_cast<unsigned char>(v);
        } else if (record.Has(kSizeShort)) {
            const int v = args.NextInt();
            raw = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<short>(v)))
                           : static_cast<unsigned short>(v);
        } else if (record.Has(kSizeWide64Later)) {
            raw = args.NextInt64();
            only32 = false;
        } else {
            const int v = args.NextInt();
            raw = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<unsigned>(v);
        }
        magnitude = raw;
        if (isSigned) {
            record.Set(kSigned);
            if (static_cast<int64_t>(raw) < 0) {
                record.Set(kNegative);
                magnitude = 0 - raw;
            }
        }
        if (only32) {
            magnitude &= 0xFFFFFFFFu;  // INT_MIN keeps its magnitude 2147483648
        }
    }

    const char *table = conv == 'X' ? kUpperDigits : kLowerDigits;
    const bool hex = conv == 'x' || conv == 'X' || conv == 'p';
    digits.Format(magnitude, conv == 'o' ? 8 : hex ? 16 : 10, table);
    if (magnitude != 0 && hex && record.Has(kFlagAlternate)) {
        out.prefix[0] = '0';
        out.prefix[1] = table[16];
        out.prefixLength = 2;
    }
    if (record.precision < 0) {
        digits.ZeroPadTo(1);
    } else {
        if (conv != 'p') {
            record.Clear(kFlagZero);
        }
        digits.ZeroPadTo(record.precision < kMaxIntPrecision ? record.precision : kMaxIntPrecision);
    }
    if (conv == 'o' && record.Has(kFlagAlternate) && (digits.Length() == 0 || digits.First() != Char('0'))) {
        digits.PrependZero();
    }
    if (record.Has(kSigned)) {
        const char sign = record.Has(kNegative) ? '-' : record.Has(kFlagSign) ? '+' : record.Has(kFlagSpace) ? ' ' : 0;
        if (sign != 0) {
            out.prefix[0] = sign;
            out.prefixLength = 1;
        }
    }
    out.text = digits.Data();
    out.length = static_cast<size_t>(digits.Length());
    out.wide = sizeof(Char) != 1;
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

// c C: one character; a narrow one is the low 8 bits of the int argument.
template <class Char, class Args>
QV_FORMAT_HOT void ConvertChar(FormatRecord &record, Args &args, ConvertedText &out)
{
    const int value = args.NextInt();
    record.Clear(kFlagZero);
    out.length = 1;
    out.wide = CharIsWide<Char>(record);
    if (out.wide) {
        out.wideChar = static_cast<wchar_t>(value);
        out.text = &out.wideChar;
    } else {
        out.narrowChar = static_cast<char>(value);
        out.text = &out.narrowChar;
    }
}

// s S: a null pointer prints as "(null)" of the matching width.
template <class Char, class Args>
QV_FORMAT_HOT void ConvertString(FormatRecord &record, Args &args, ConvertedText &out)
{
    const void *arg = args.NextPointer();
    record.Clear(kFlagZero);
    out.wide = StringIsWide<Char>(record);
    if (out.wide) {
        const auto *s = arg != nullptr ? static_cast<const wchar_t *>(arg) : kNullWideString;
        out.text = s;
        out.length = WideTextLength(s, record.precision);
    } else {
        const auto *s = arg != nullptr ? static_cast<const char *>(arg) : kNullString;
        out.text = s;
        out.length = NarrowTextLength(s, record.precision);
    }
}

} // namespace quorvantis::bounded

#endif
