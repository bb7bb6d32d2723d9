// The record the parser fills for one conversion ("%-08.3lld" and the like).
#ifndef QUORVANTIS_BOUNDED_INTERNAL_FORMAT_CONVERSION_H
#define QUORVANTIS_BOUNDED_INTERNAL_FORMAT_CONVERSION_H

#include <cstdint>

// The per-conversion steps (parse, convert, emit) folded into the one
// conversion step: as separate calls their prologues and the record passed
// through memory cost about a third of a short conversion.
#define QV_FORMAT_HOT inline __attribute__((always_inline))

namespace quorvantis::bounded {

enum FormatFlag : uint32_t {
    kFlagSign = 1u << 0,       // '+'
    kFlagSpace = 1u << 1,      // ' '
    kFlagLeft = 1u << 2,       // '-'
    kFlagZero = 1u << 3,       // '0'
    kFlagAlternate = 1u << 4,  // '#'
    kSizeShort = 1u << 5,      // h
    kSizeChar = 1u << 6,       // hh
    kSizeLong = 1u << 7,       // l
    kSizeLongLong = 1u << 8,   // ll, L, q
    kSizeLongDouble = 1u << 9, // L, q
    kSize64 = 1u << 10,        // I64, I
    kSizePtrdiff = 1u << 11,   // t
    kSizeSize = 1u << 12,      // z, Z
    kSizeIntmax = 1u << 13,    // j
    kSizeWide = 1u << 14,      // w
    kSizeIgnored = 1u << 15,   // N: accepted and without effect, but not passed on
    kSize32 = 1u << 16,        // I32: the 32 bits of a plain int, undoing an I or I64 before it
    // Set by the converters, never by the format text.
    kSigned = 1u << 17,
    kNegative = 1u << 18,
    kPointer = 1u << 19,
};

inline constexpr uint32_t kSizeMask = kSizeShort | kSizeChar | kSizeLong | kSizeLongLong | kSizeLongDouble |
                                     kSize64 | kSizePtrdiff | kSizeSize | kSizeIntmax | kSizeWide | kSizeIgnored |
                                     kSize32;

// Markers that make an integer conversion take a 64-bit argument before the
// char and short markers are even looked at.
inline constexpr uint32_t kSizeWide64First = kSize64 | kSizeLongLong | kSizeLong;
inline constexpr uint32_t kSizeWide64Later = kSizePtrdiff | kSizeSize | kSizeIntmax;

struct FormatRecord {
    uint32_t flags = 0;
    int width = 0;
    int precision = -1;  // -1: absent
    bool widthFromArg = false;
    bool precisionFromArg = false;
    char conversion = 0; // the conversion letter, or the literal for ParseOutcome::Literal

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    void Set(uint32_t flag) { flags |= flag; }
    void Clear(uint32_t flag) { flags &= ~flag; }

    bool operator==(const FormatRecord &other) const
    {
        return flags == other.flags && width == other.width && precision == other.precision &&
               widthFromArg == other.widthFromArg && precisionFromArg == other.precisionFromArg &&
               conversion == other.conversion;
    }
    bool operator!=(const FormatRecord &other) const { return !(*this == other); }
};

} // namespace quorvantis::bounded

#endif
