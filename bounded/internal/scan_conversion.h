/*
 * The conversion record of the formatted-input engines and the decoder that
 * fills it from the characters after a '%'.
 *
 * ("%*5hhd")  -> suppress, width 5, numberWidth -1 (char), letter 'd'
 * ("%I64x")   -> is64Bit, letter 'x'
 * ("%Iu")     -> is64Bit, letter 'I' (acts as 'i'; the 'u' is a literal after it)
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_CONVERSION_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_CONVERSION_H

#include <stdint.h>

#include <type_traits>

namespace quorvantis {
namespace bounded {

// Largest width that may still take another digit.
constexpr int SCAN_MAX_WIDTH_BEFORE_DIGIT = 21474836;

enum ScanNumberWidth : int {
    SCAN_WIDTH_CHAR = -1,
    SCAN_WIDTH_SHORT = 0,
    SCAN_WIDTH_INT = 1,
    SCAN_WIDTH_LONG = 2,
    SCAN_WIDTH_LONG_LONG = 3,
};

enum ScanCharWidth : int { SCAN_DEST_NARROW = -1, SCAN_DEST_UNDECIDED = 0, SCAN_DEST_WIDE = 1 };

// Conversion letters act in lower case, lowered as letter | 0x20, which also
// turns '[' into '{': a lowered SCAN_SET_LETTER stands for "%[". A "%{" as
// written is no scanset (it ends the scan), so that test is made on the
// letter as written, against SCAN_BRACE_LETTER.
constexpr uint32_t SecLowerLetter(uint32_t letter)
{
    return letter | 0x20;
}
constexpr uint32_t SCAN_SET_LETTER = SecLowerLetter('[');
constexpr uint32_t SCAN_BRACE_LETTER = '{';

struct ScanRecord {
    int numberWidth = SCAN_WIDTH_INT;
    bool is64Bit = false;
    bool suppress = false;
    bool widthSet = false;
    int width = 0;
    int isWideChar = SCAN_DEST_UNDECIDED;
    uint32_t letter = 0; // the conversion letter as written

    bool operator==(const ScanRecord &other) const
    {
        return numberWidth == other.numberWidth && is64Bit == other.is64Bit && suppress == other.suppress &&
            widthSet == other.widthSet && width == other.width && isWideChar == other.isWideChar &&
            letter == other.letter;
    }
};

enum class DecodeResult { Ok, WidthOverflow, FormatEnded };

template <class Char>
inline uint32_t FormatUnit(Char c)
{
    return static_cast<uint32_t>(static_cast<typename std::make_unsigned<Char>::type>(c));
}

// What a character after the '%' can be: most are the conversion letter that
// ends it; digits make the width; the rest are flags and size
// markers, decoded one by one.
enum class ScanSpecClass : unsigned char { Letter, Digit, Marker };

struct ScanSpecTable {
    ScanSpecClass of[256];
};

constexpr ScanSpecTable MakeScanSpecTable()
{
    ScanSpecTable table{};
    for (int c = 0; c < 256; ++c) {
        table.of[c] = ScanSpecClass::Letter;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table.of[c] = ScanSpecClass::Digit;
    }
    const char markers[] = "*FNhlLjqtzwI";
    for (const char *m = markers; *m != 0; ++m) {
        table.of[static_cast<unsigned char>(*m)] = ScanSpecClass::Marker;
    }
    table.of[0] = ScanSpecClass::Marker; // the end of the format
    return table;
}

inline constexpr ScanSpecTable SCAN_SPEC_CLASS = MakeScanSpecTable();

// Decodes the conversion starting at *format (just after the '%'). On Ok,
// *format points at the conversion letter, record->letter holds it and
// isWideChar is decided. A format that ends before a conversion letter gives
// FormatEnded and leaves *format at the terminator.
template <class Char>
__attribute__((always_inline)) inline DecodeResult SecDecodeScanFlag(const Char **format, ScanRecord *record)
{
    const Char *p = *format;
    for (;; ++p) {
        uint32_t c = FormatUnit(*p);
        const ScanSpecClass kind = c < 256 ? SCAN_SPEC_CLASS.of[c] : ScanSpecClass::Letter;
        if (kind == ScanSpecClass::Letter) {
            break;
        }
        if (kind == ScanSpecClass::Digit) {
            // The whole run of digits here, in a register.
            int width = record->width;
            record->widthSet = true;
            do {
                if (width > SCAN_MAX_WIDTH_BEFORE_DIGIT) {
                    record->width = width;
                    *format = p;
                    return DecodeResult::WidthOverflow;
                }
                width = width * 10 + static_cast<int>(c - '0');
                c = FormatUnit(*++p);
            } while (c - '0' <= 9);
            record->width = width;
            --p; // the loop steps onto c again
            continue;
        }
        switch (c) {
        case 0:
            *format = p;
            return DecodeResult::FormatEnded;
        case '*':
            record->suppress = true;
            continue;
        case 'F':
        case 'N':
            continue;
        case 'h':
            record->isWideChar = SCAN_DEST_NARROW;
            --record->numberWidth;
            continue;
        case 'l':
            record->is64Bit = true;
            if (FormatUnit(p[1]) == 'l') {
                ++p;
                record->numberWidth = SCAN_WIDTH_LONG_LONG;
            } else {
                record->numberWidth = SCAN_WIDTH_LONG;
                record->isWideChar = SCAN_DEST_WIDE;
            }
            continue;
        case 'L': case 'j': case 'q': case 't': case 'z':
            record->numberWidth = SCAN_WIDTH_LONG_LONG;
            record->is64Bit = true;
            continue;
        case 'w':
            record->isWideChar = SCAN_DEST_WIDE;
            continue;
        case 'I': {
            uint32_t next = FormatUnit(p[1]);
            if (next == '3' && FormatUnit(p[2]) == '2') {
                p += 2; // I32 changes nothing
                continue;
            }
            record->is64Bit = true;
            if (next == '6' && FormatUnit(p[2]) == '4') {
                p += 2;
                continue;
            }
            if (next == 'X' || next == 'd' || next == 'i' || next == 'o' || next == 'x') {
                continue;
            }
            break; // the I is the conversion letter
        }
        default:
            break;
        }
        break;
    }
    *format = p;
    record->letter = FormatUnit(*p);
    if (record->isWideChar == SCAN_DEST_UNDECIDED) {
        record->isWideChar = (record->letter == 'C' || record->letter == 'S') ? SCAN_DEST_WIDE : SCAN_DEST_NARROW;
    }
    return DecodeResult::Ok;
}

} // namespace bounded
} // namespace quorvantis

#endif
