/*
 * The integer converters of the scan engine: %d, %i, %o, %u, %x and %p.
 * Whitespace, an optional sign, a 0 or 0x prefix where the letter takes one,
 * then digits into a 64-bit accumulator (scan_number.h) and one store.
 * Over a narrow string the digits are read as a run with the base fixed at
 * compile time; other sources go character by character.
 *
 * ("%i", "0x1A") -> 26     ("%i", "017") -> 15     ("%3d", "12345") -> 123
 */
// Members of ScanEngine, declared in scan_engine.h and defined here by kind.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_INTEGER_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_INTEGER_H

#include "bounded/internal/scan_engine.h"

namespace quorvantis {
namespace bounded {

template <class Traits, class Args>
inline int ScanEngine<Traits, Args>::DigitValue(int ch, unsigned base)
{
    if (ch < 0 || ch > 0xFF) {
        return -1; // end of input, and wide characters outside the byte range
    }
    if (base == 16) {
        // isxdigit accepts exactly these in every locale.
        if (ch >= '0' && ch <= '9') {
            return ch - '0';
        }
        int lower = ch | 0x20;
        return (lower >= 'a' && lower <= 'f') ? lower - 'a' + 10 : -1;
    }
    int top = base == 8 ? '7' : '9';
    return (ch >= '0' && ch <= top) ? ch - '0' : -1;
}

template <class Traits, class Args>
inline void ScanEngine<Traits, Args>::Accumulate(ScanNumber *n, unsigned base, unsigned digit)
{
    if (base == 16) {
        SecDecodeNumberHex(n, digit);
    } else if (base == 8) {
        SecDecodeNumberOctal(n, digit);
    } else {
        SecDecodeNumberDecimal(n, digit);
    }
}

// DigitValue of a byte as unsigned: anything that is not a digit of the
// base comes out at base or above (below '0' it wraps around).
template <class Traits, class Args>
inline unsigned ScanEngine<Traits, Args>::RunDigit(unsigned char c, unsigned base)
{
    if (base == 16) {
        return static_cast<unsigned>(DigitValue(c, 16));
    }
    return static_cast<unsigned>(c) - '0';
}

// ReadDigits over a narrow string source, with the base fixed at compile time.
template <class Traits, class Args>
template <unsigned Base>
inline void ScanEngine<Traits, Args>::ReadDigitRun(StringReader *reader, ScanRecord *record, ScanNumber *number,
                                                   bool *digitsSeen)
{
    const unsigned char *p = reader->p;
    const size_t avail = static_cast<size_t>(reader->end - p);
    size_t limit = avail;
    bool widthLimited = false;
    if (record->widthSet && static_cast<size_t>(record->width) <= avail) {
        limit = static_cast<size_t>(record->width);
        widthLimited = true;
    }
    ScanNumber n = *number;
    size_t i = 0;
    bool ended = false; // a byte that is not a digit was found
    if (n.value == 0) {
        const size_t fitLimit = limit < DigitsThatFit(Base) ? limit : DigitsThatFit(Base);
        uint64_t value = 0;
        for (; i < fitLimit; ++i) {
            unsigned digit = RunDigit(p[i], Base);
            if (digit >= Base) {
                ended = true;
                break;
            }
            value = value * Base + digit;
        }
        n.value = value;
    }
    for (; !ended && i < limit; ++i) {
        unsigned digit = RunDigit(p[i], Base);
        if (digit >= Base) {
            break;
        }
        Accumulate(&n, Base, digit);
    }
    *number = n;
    if (i < limit) {
        ch_ = p[i]; // read, rejected and pushed back
    } else if (!widthLimited) {
        ch_ = -1;
    } else if (i != 0) {
        ch_ = p[i - 1];
    }
    if (record->widthSet) {
        record->width -= static_cast<int>(i);
    }
    *digitsSeen = *digitsSeen || i != 0;
    reader->p = p + i;
}

template <class Traits, class Args>
inline void ScanEngine<Traits, Args>::ReadDigits(StringReader *reader, ScanRecord *record, unsigned base,
                                                 ScanNumber *number, bool *digitsSeen)
{
    if (base == 10) {
        ReadDigitRun<10>(reader, record, number, digitsSeen);
    } else if (base == 16) {
        ReadDigitRun<16>(reader, record, number, digitsSeen);
    } else {
        ReadDigitRun<8>(reader, record, number, digitsSeen);
    }
}

template <class Traits, class Args>
template <class Reader>
inline void ScanEngine<Traits, Args>::ReadDigits(Reader *reader, ScanRecord *record, unsigned base, ScanNumber *number,
                                                 bool *digitsSeen)
{
    while (WidthAllows(*record)) {
        ch_ = reader->Get();
        int digit = DigitValue(ch_, base);
        if (digit < 0) {
            reader->UnGetUnlessEnd(ch_);
            return;
        }
        Accumulate(number, base, static_cast<unsigned>(digit));
        UseWidth(record);
        *digitsSeen = true;
    }
}

// Whitespace, sign, prefix and digits of an integer; false when input
// ended first or there is no number.
template <class Traits, class Args>
template <class Reader>
inline bool ScanEngine<Traits, Args>::ReadInteger(Reader *reader, ScanRecord *record, uint32_t letter,
                                                  ScanNumber *number)
{
    SkipSpace(reader);
    if (ch_ == -1) {
        return false;
    }
    unsigned base = letter == 'x' || letter == 'p' ? 16 : letter == 'o' ? 8 : 10;
    bool digitsSeen = false;

    // A sign is consumed, and the character after it is peeked (read and
    // pushed back); ch_ is then the character under the cursor.
    if (ch_ == '+' || ch_ == '-') {
        number->negative = ch_ == '-';
        UseWidth(record);
        ch_ = reader->Get();
    }
    reader->UnGetUnlessEnd(ch_);

    if (ch_ == '0' && (letter == 'x' || letter == 'i') && WidthAllows(*record)) {
        ch_ = reader->Get();
        UseWidth(record);
        if (record->widthSet && record->width == 0) {
            return true; // the 0 alone is the number
        }
        ch_ = reader->Get();
        if (ch_ == 'x' || ch_ == 'X') {
            UseWidth(record);
            base = 16;
        } else {
            reader->UnGetUnlessEnd(ch_);
            if (letter == 'i') {
                base = 8;
            }
            digitsSeen = true;
        }
    }
    ReadDigits(reader, record, base, number, &digitsSeen);
    return digitsSeen;
}

// Aligned: the branches of the digit loop are sensitive to where fetch
// blocks fall, so %d would otherwise speed up or slow down with the size
// of whatever code the compiler places before this function.
template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::ScanInteger(ScanRecord *record, uint32_t letter)
{
    if (letter == 'p') {
        record->numberWidth = SCAN_WIDTH_INT;
        record->is64Bit = true;
    }
    ScanNumber number;
    bool found;
    if (FastStrings()) {
        StringReader reader(this);
        found = ReadInteger(&reader, record, letter, &number);
        reader.Commit();
    } else {
        SourceReader reader{this};
        found = ReadInteger(&reader, record, letter, &number);
    }
    if (!found) {
        return false;
    }
    bool isSigned = letter == 'd' || letter == 'i';
    uint64_t value = record->is64Bit ? SecFinishNumber64(number, isSigned)
                                   : SecFinishNumber(number, isSigned, record->numberWidth);
    if (!record->suppress) {
        void *dest = TakeDestination();
        if (dest == nullptr) {
            return false;
        }
        StoreInteger(dest, value, record->is64Bit || record->numberWidth >= SCAN_WIDTH_LONG, record->numberWidth);
        ++assigned_;
    }
    ++matched_;
    return true;
}

} // namespace bounded
} // namespace quorvantis

#endif
