// Walks one conversion through the state machine of
// format_tables.h. Width and precision given as '*' are taken from the
// argument source as they are met, so the caller's arguments stay in order.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_PARSER_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_PARSER_H

#include "bounded/internal/format_conversion.h"
#include "bounded/internal/format_tables.h"

namespace quorvantis::bounded {

enum class ParseOutcome {
    Conversion, // record holds a conversion to perform
    Literal,    // record.conversion is a character to print as text ("%%", or the I of "%Iq")
    Error,      // the format is invalid here, or ends inside the conversion
};

// A '*' width turned negative means left-justify; compared unsigned, so a
// value that stays negative after negation (INT_MIN) is rejected too.
inline bool ApplyArgWidth(FormatRecord &record, int value)
{
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        record.Set(kFlagLeft);
        magnitude = 0u - magnitude;
    }
    record.width = static_cast<int>(magnitude);
    return magnitude <= static_cast<unsigned>(kMaxWidth);
}

inline bool ApplyArgPrecision(FormatRecord &record, int value)
{
    record.precision = value < 0 ? -1 : value;
    return value <= kMaxWidth;
}

// Adds one digit to a width or precision written in the format:
// ("%21474836d") is fine, one more digit fails.
inline bool AccumulateDigit(int &value, int digit)
{
    if (value > kMaxWidthBeforeDigit) {
        return false;
    }
    value = value * 10 + digit;
    return true;
}

// cursor points just past the '%'. On Conversion and Literal it is left past
// the last character used; on Error its position is unspecified. Args needs
// NextInt() for '*'.
template <class Char, class Args>
QV_FORMAT_HOT ParseOutcome ParseConversion(const Char *&cursor, Args &args, FormatRecord &record)
{
    record = FormatRecord{};
    if (ClassOf(cursor[0]) == CharClass::Conversion) {
        // The common bare "%d": Percent -> Type with nothing in between.
        record.conversion = static_cast<char>(*cursor++);
        return ParseOutcome::Conversion;
    }
    if (cursor[0] == Char('.') && cursor[1] >= Char('0') && cursor[1] <= Char('9') &&
        ClassOf(cursor[2]) == CharClass::Conversion) {
        // The common "%.3f": Percent -> Dot -> Precision -> Type, one digit.
        record.precision = static_cast<int>(cursor[1] - Char('0'));
        record.conversion = static_cast<char>(cursor[2]);
        cursor += 3;
        return ParseOutcome::Conversion;
    }
    FormatState state = FormatState::Percent;
    for (const Char *p = cursor;; ++p) {
        const Char c = *p;  // the terminator is of class Other, so it ends in Invalid
        const FormatState next = NextState(ClassOf(c), state);
        switch (next) {
        case FormatState::Normal:  // only "%%" leads here
            record.conversion = static_cast<char>(c);
            cursor = p + 1;
            return ParseOutcome::Literal;
        case FormatState::Flag:
            switch (c) {
            case ' ': record.Set(kFlagSpace); break;
            case '#': record.Set(kFlagAlternate); break;
            case '+': record.Set(kFlagSign); break;
            case '-': record.Set(kFlagLeft); break;
            case '0': record.Set(kFlagZero); break;
            default: break;  // the class table lets no other character reach this state
            }
            break;
        case FormatState::Width:
            if (c == '*') {
                record.widthFromArg = true;
                if (!ApplyArgWidth(record, args.NextInt())) {
                    return ParseOutcome::Error;
                }
            } else if (record.widthFromArg) {
                // digits after '*' are ignored; the width from the argument stands
            } else {
                if (state != FormatState::Width) {
                    record.width = 0;
                }
                if (!AccumulateDigit(record.width, static_cast<int>(c - '0'))) {
                    return ParseOutcome::Error;
                }
            }
            break;
        case FormatState::Dot:
            record.precision = 0;
            break;
        case FormatState::Precision:
            if (c == '*') {
                record.precisionFromArg = true;
                if (!ApplyArgPrecision(record, args.NextInt())) {
                    return ParseOutcome::Error;
                }
            } else if (!record.precisionFromArg && !AccumulateDigit(record.precision, static_cast<int>(c - '0'))) {
                return ParseOutcome::Error;
            }
            break;
        case FormatState::Size:
            switch (c) {
            case 'h':
                if (p[1] == 'h') {
                    record.Set(kSizeChar);
                    ++p;
                } else {
                    record.Set(kSizeShort);
                }
                break;
            case 'l':
                if (p[1] == 'l') {
                    record.Set(kSizeLongLong);
                    ++p;
                } else {
                    record.Set(kSizeLong);
                }
                break;
            case 'L':
            case 'q': record.Set(kSizeLongLong | kSizeLongDouble); break;
            case 'j': record.Set(kSizeIntmax); break;
            case 't': record.Set(kSizePtrdiff); break;
            case 'z':
            case 'Z': record.Set(kSizeSize); break;
            case 'w': record.Set(kSizeWide); break;
            case 'N': record.Set(kSizeIgnored); break;
            default:  // 'I'
                record.Set(kSize64);
                if (p[1] == '6' && p[2] == '4') {
                    p += 2;
                } else if (p[1] == '3' && p[2] == '2') {
                    record.Clear(kSize64);
                    record.Set(kSize32);
                    p += 2;
                } else if (p[1] == 'd' || p[1] == 'i' || p[1] == 'o' || p[1] == 'u' || p[1] == 'x' ||
                           p[1] == 'X') {
                    // %Id: a 64-bit conversion follows
                } else {
                    // Not a size after all: the I is ordinary text and so is what follows.
                    record.conversion = 'I';
                    cursor = p + 1;
                    return ParseOutcome::Literal;
                }
                break;
            }
            break;
        case FormatState::Type:
            record.conversion = static_cast<char>(c);
            cursor = p + 1;
            return ParseOutcome::Conversion;
        default:  // Invalid; Percent cannot follow inside a conversion
            return ParseOutcome::Error;
        }
        state = next;
    }
}

} // namespace quorvantis::bounded

#endif
