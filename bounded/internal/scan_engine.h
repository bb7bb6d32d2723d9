/*
 * The formatted-input engine, one template for narrow and wide characters.
 *
 * One call walks the format once. Whitespace in the format skips input
 * whitespace, other characters must match the input, and each '%' runs one
 * conversion that reads from the source and stores through the next pointer
 * of the argument source. Every %s, %c and %[ pointer is followed by its
 * capacity, and nothing is written past it.
 *
 * Result: the fields assigned; -1 when input ended before any conversion
 * completed; -2 after a format error or a null destination (unless input had
 * ended).
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_ENGINE_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_ENGINE_H

#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

#include "bounded/internal/scan_byte_run.h"
#include "bounded/internal/scan_float_text.h"
#include "bounded/internal/scan_number.h"
#include "bounded/internal/scan_set.h"
#include "bounded/internal/scan_source.h"
#include "bounded/internal/scan_conversion.h"

namespace quorvantis {
namespace bounded {

// The engine's view of its arguments: destination pointers and capacities.
class VaScanArgs {
public:
    explicit VaScanArgs(va_list args) { va_copy(args_, args); }
    ~VaScanArgs() { va_end(args_); }
    VaScanArgs(const VaScanArgs &) = delete;
    VaScanArgs &operator=(const VaScanArgs &) = delete;

    void *NextPointer() { return va_arg(args_, void *); }
    unsigned NextCapacity() { return va_arg(args_, unsigned); }

private:
    va_list args_;
};

// The fixed whitespace set: space and the codes 9 to 13.
inline bool SecIsScanSpace(int ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// The same set as a byte table, for the character loops.
struct ScanSpaceTable {
    bool isSpace[256];
};

constexpr ScanSpaceTable MakeScanSpaceTable()
{
    ScanSpaceTable table{};
    for (int c = 0; c < 256; ++c) {
        table.isSpace[c] = c == ' ' || (c >= '\t' && c <= '\r');
    }
    return table;
}

constexpr ScanSpaceTable SCAN_SPACE = MakeScanSpaceTable();

struct NarrowScanTraits {
    using Char = char;
    static int Get(ScanSource *s, int *counter) { return SecGetChar(s, counter); }
    static void UnGet(int ch, ScanSource *s, int *counter) { SecUnGetChar(ch, s, counter); }
    static void Release(ScanSource *s) { SecReleaseSource(s); }
    // c is a byte here: format units and input characters are below 256.
    static bool IsSpace(uint32_t c) { return SCAN_SPACE.isSpace[static_cast<unsigned char>(c)]; }
};

struct WideScanTraits {
    using Char = wchar_t;
    static int Get(ScanSource *s, int *counter) { return SecGetCharW(s, counter); }
    static void UnGet(int ch, ScanSource *s, int *counter) { SecUnGetCharW(ch, s, counter); }
    static void Release(ScanSource *s) { SecReleaseSourceW(s); }
    static bool IsSpace(uint32_t c) { return iswspace(static_cast<wint_t>(c)) != 0; }
};

constexpr unsigned SCAN_MAX_NARROW_CAPACITY = 0x7FFFFFFFU;
constexpr unsigned SCAN_MAX_WIDE_CAPACITY = 1U << 29; // exclusive

template <class Traits, class Args>
class ScanEngine {
public:
    using Char = typename Traits::Char;
    static constexpr bool WIDE = sizeof(Char) != 1;

    ScanEngine(ScanSource *source, const Char *format, Args *args)
        : source_(source), format_(format), args_(args)
    {
    }
    ~ScanEngine()
    {
        if (wideSet_ != nullptr) {
            free(wideSet_);
        }
    }
    ScanEngine(const ScanEngine &) = delete;
    ScanEngine &operator=(const ScanEngine &) = delete;

    // Inlined into its one caller per width: one call and one frame fewer.
    __attribute__((always_inline)) int Run()
    {
        for (;;) {
            uint32_t f = FormatUnit(*format_);
            if (f == 0) {
                break;
            }
            if (Traits::IsSpace(f)) {
                SkipInputSpace();
                while (Traits::IsSpace(FormatUnit(*format_))) {
                    ++format_;
                }
                continue;
            }
            if (f == '%') {
                ++format_;
                bool done;
                if (!ConvertPlain(&done)) {
                    done = Convert();
                }
                if (!done) {
                    break;
                }
                continue;
            }
            ch_ = Get();
            if (ch_ != -1 && static_cast<uint32_t>(ch_) == f) {
                ++format_;
                continue;
            }
            if (ch_ != -1) {
                UnGet(ch_);
            }
            break;
        }
        if (source_->mode != SCAN_MODE_STRING) {
            Traits::Release(source_);
        }
        if (ch_ == -1) {
            return (assigned_ == 0 && matched_ == 0) ? -1 : assigned_;
        }
        return (formatError_ || nullDest_) ? -2 : assigned_;
    }

private:
    int Get() { return Traits::Get(source_, &charCount_); }
    void UnGet(int ch) { Traits::UnGet(ch, source_, &charCount_); }

    // Reads through the source's operations.
    struct SourceReader {
        ScanEngine *engine;
        int Get() { return engine->Get(); }
        void UnGet(int ch) { engine->UnGet(ch); }
        void UnGetUnlessEnd(int ch)
        {
            if (ch != -1) {
                UnGet(ch);
            }
        }
        void Commit() {}
    };

    // Reads a narrow string source through a local cursor, written back once
    // by Commit instead of after every character.
    struct StringReader {
        ScanEngine *engine;
        const unsigned char *p;
        const unsigned char *start;
        const unsigned char *end;
        explicit StringReader(ScanEngine *e)
            : engine(e), p(e->source_->cur), start(p), end(p + e->source_->remaining)
        {
        }
        int Get() { return p == end ? -1 : *p++; }
        void UnGet(int) { --p; }
        void UnGetUnlessEnd(int ch)
        {
            if (ch != -1) {
                --p;
            }
        }
        void Commit()
        {
            engine->source_->cur = p;
            engine->source_->remaining = static_cast<size_t>(end - p);
            engine->charCount_ += static_cast<int>(p - start);
        }
    };

    bool FastStrings() const { return !WIDE && source_->mode == SCAN_MODE_STRING; }

    bool WidthAllows(const ScanRecord &record) const { return !record.widthSet || record.width >= 1; }
    static void UseWidth(ScanRecord *record)
    {
        if (record->widthSet) {
            --record->width;
        }
    }

    void SkipInputSpace()
    {
        if (FastStrings()) {
            StringReader reader(this);
            SkipSpace(&reader);
            reader.UnGetUnlessEnd(ch_);
            reader.Commit();
        } else {
            SourceReader reader{this};
            SkipSpace(&reader);
            reader.UnGetUnlessEnd(ch_);
        }
    }

    // Reads until a character that is not whitespace (or the end); ch_ is that one.
    template <class Reader>
    void SkipSpace(Reader *reader)
    {
        int ch;
        do {
            ch = reader->Get();
        } while (ch != -1 && Traits::IsSpace(static_cast<uint32_t>(ch)));
        ch_ = ch;
    }

    // The common conversions without the decoder: %d, and over a narrow
    // string %s and %[, each with at most a two-digit width and no flag or
    // size. True when it was one of them (*done is then Convert's result);
    // false leaves format_ for Convert. Kept in the loop so that these
    // conversions do not pay for Convert's prologue.
    __attribute__((always_inline)) bool ConvertPlain(bool *done)
    {
        const Char *p = format_;
        uint32_t c = FormatUnit(*p);
        int width = 0;
        if (c - '0' <= 9) {
            width = static_cast<int>(c - '0');
            c = FormatUnit(*++p);
            if (c - '0' <= 9) {
                width = width * 10 + static_cast<int>(c - '0');
                c = FormatUnit(*++p);
            }
            if (width < 1 || c - '0' <= 9) {
                return false;
            }
        }
        const bool integer = c == 'd';
        if (!integer && (!FastStrings() || (c != 's' && c != '['))) {
            return ConvertPlainFloat(p, c, width, done);
        }
        if (integer && p == format_ && FastStrings() && ScanPlainDecimal(done)) {
            ++format_;
            return true;
        }
        ScanRecord record;
        record.widthSet = p != format_;
        record.width = width;
        record.isWideChar = SCAN_DEST_NARROW;
        record.letter = c;
        format_ = p + 1;
        if (integer) {
            *done = ScanInteger(&record, c);
        } else {
            *done = StartStringInPlace(c) && ScanString(&record, SecLowerLetter(c));
        }
        return true;
    }

    // %d without a width over a narrow string, in one pass over the bytes:
    // whitespace, a sign, 1 to 18 digits (whose value cannot overflow, so the
    // int stored is the low 32 bits, negated for a '-'), and the state the
    // general path leaves: the cursor past the digits, ch_ the byte that
    // ended them or -1 at the end. Anything else (end of input first, no
    // digit, a 19th digit) returns false before anything is consumed, and
    // the general path reads the same bytes again.
    bool ScanPlainDecimal(bool *done)
    {
        const unsigned char *const start = source_->cur;
        const unsigned char *const end = start + source_->remaining;
        const unsigned char *p = start;
        while (p != end && SCAN_SPACE.isSpace[*p]) {
            ++p;
        }
        if (p == end) {
            return false;
        }
        const bool negative = *p == '-';
        p += *p == '-' || *p == '+';
        const unsigned char *const digits = p;
        const unsigned char *const stop = end - digits > 18 ? digits + 18 : end;
        uint64_t value = 0;
        for (unsigned digit; p != stop && (digit = static_cast<unsigned>(*p) - '0') < 10; ++p) {
            value = value * 10 + digit;
        }
        if (p == digits || (p != end && static_cast<unsigned>(*p) - '0' < 10)) {
            return false;
        }
        ch_ = p != end ? *p : -1;
        charCount_ += static_cast<int>(p - start);
        source_->cur = p;
        source_->remaining = static_cast<size_t>(end - p);
        void *dest = TakeDestination();
        if (dest == nullptr) {
            *done = false;
            return true;
        }
        const auto low = static_cast<uint32_t>(value);
        const uint32_t stored = negative ? 0u - low : low;
        memcpy(dest, &stored, sizeof(stored));
        ++assigned_;
        ++matched_;
        *done = true;
        return true;
    }

    // %f %e %g and their l forms, as the decoder would record them; past the
    // checks of the commoner conversions, which it costs nothing.
    bool ConvertPlainFloat(const Char *p, uint32_t c, int width, bool *done)
    {
        const bool isLong = c == 'l';
        const uint32_t floating = isLong ? FormatUnit(p[1]) : c;
        if (floating == 'f' || floating == 'e' || floating == 'g') {
            ScanRecord record;
            record.widthSet = p != format_;
            record.width = width;
            record.letter = floating;
            if (isLong) {
                record.numberWidth = SCAN_WIDTH_LONG;
                record.is64Bit = true;
                record.isWideChar = SCAN_DEST_WIDE;
                ++p;
            } else {
                record.isWideChar = SCAN_DEST_NARROW;
            }
            format_ = p + 1;
            *done = StartFloat(&record);
            return true;
        }
        return false;
    }

    // A floating conversion: whitespace, then the field; false ends the call.
    bool StartFloat(ScanRecord *record)
    {
        ch_ = Get();
        while (ch_ != -1 && Traits::IsSpace(static_cast<uint32_t>(ch_))) {
            ch_ = Get();
        }
        return ch_ != -1 && ScanFloat(record);
    }

    // One conversion; false ends the call.
    bool Convert()
    {
        ScanRecord record;
        if (SecDecodeScanFlag(&format_, &record) != DecodeResult::Ok) {
            formatError_ = true;
            return false;
        }
        ++format_; // past the conversion letter
        if (record.widthSet && record.width < 1) {
            return false;
        }
        const uint32_t letter = record.letter;
        const uint32_t lower = SecLowerLetter(letter);
        if (lower == 'n') {
            return StoreCount(record);
        }
        switch (lower) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'p':
            return ScanInteger(&record, lower);
        case 'c':
        case 's':
        case SCAN_SET_LETTER:
            // A narrow string is looked at in place: nothing is read and pushed back.
            if (FastStrings()) {
                return StartStringInPlace(letter) && ScanString(&record, lower);
            }
            break;
        default:
            break;
        }
        ch_ = Get();
        if (letter != 'c' && letter != 'C' && letter != '[' && letter != SCAN_BRACE_LETTER) {
            while (ch_ != -1 && Traits::IsSpace(static_cast<uint32_t>(ch_))) {
                ch_ = Get();
            }
        }
        if (ch_ == -1) {
            return false;
        }
        switch (lower) {
        case 'c':
        case 's':
        case SCAN_SET_LETTER:
            UnGet(ch_);
            return ScanString(&record, lower);
        case 'e':
        case 'f':
        case 'g':
            UnGet(ch_);
            return StartFloat(&record);
        default:
            if (static_cast<uint32_t>(ch_) == letter) {
                return true;
            }
            UnGet(ch_);
            formatError_ = true;
            return false;
        }
    }

    // Step 4 of a conversion over a narrow string, without reading: skips
    // the whitespace before %s and %S; ch_ is then the first character of
    // the field, or -1 (and false) when input has ended.
    bool StartStringInPlace(uint32_t letter)
    {
        const unsigned char *p = source_->cur;
        const unsigned char *end = p + source_->remaining;
        if (letter == 's' || letter == 'S') {
            while (p != end && SCAN_SPACE.isSpace[*p]) {
                ++p;
            }
            charCount_ += static_cast<int>(p - source_->cur);
            source_->remaining = static_cast<size_t>(end - p);
            source_->cur = p;
        }
        if (p == end) {
            ch_ = -1;
            return false;
        }
        ch_ = *p;
        return true;
    }

    // Takes the next destination; a null one ends the call with an error.
    void *TakeDestination()
    {
        void *dest = args_->NextPointer();
        if (dest == nullptr) {
            nullDest_ = true;
        }
        return dest;
    }

    static void StoreInteger(void *dest, uint64_t value, bool wide64, int numberWidth)
    {
        if (wide64) {
            memcpy(dest, &value, sizeof(value));
        } else if (numberWidth == SCAN_WIDTH_INT) {
            unsigned int v = static_cast<unsigned int>(value);
            memcpy(dest, &v, sizeof(v));
        } else if (numberWidth == SCAN_WIDTH_SHORT) {
            unsigned short v = static_cast<unsigned short>(value);
            memcpy(dest, &v, sizeof(v));
        } else {
            *static_cast<unsigned char *>(dest) = static_cast<unsigned char>(value);
        }
    }

    bool StoreCount(const ScanRecord &record)
    {
        if (!record.suppress) {
            void *dest = TakeDestination();
            if (dest == nullptr) {
                return false;
            }
            uint64_t count = static_cast<uint64_t>(static_cast<int64_t>(charCount_));
            StoreInteger(dest, count, record.numberWidth >= SCAN_WIDTH_LONG, record.numberWidth);
        }
        ++matched_;
        return true;
    }

    // Integers (scan_integer.h).
    static int DigitValue(int ch, unsigned base);
    static void Accumulate(ScanNumber *n, unsigned base, unsigned digit);
    static unsigned RunDigit(unsigned char c, unsigned base);
    // How many digits an accumulator that starts at zero takes before one
    // of them can overflow 64 bits: up to there the test can be left out.
    static constexpr size_t DigitsThatFit(unsigned base) { return base == 16 ? 16 : base == 8 ? 21 : 19; }
    template <unsigned Base>
    __attribute__((always_inline)) void ReadDigitRun(StringReader *reader, ScanRecord *record, ScanNumber *number,
                                                     bool *digitsSeen);
    __attribute__((always_inline)) void ReadDigits(StringReader *reader, ScanRecord *record, unsigned base,
                                                   ScanNumber *number, bool *digitsSeen);
    template <class Reader>
    void ReadDigits(Reader *reader, ScanRecord *record, unsigned base, ScanNumber *number, bool *digitsSeen);
    template <class Reader>
    __attribute__((always_inline)) bool ReadInteger(Reader *reader, ScanRecord *record, uint32_t letter,
                                                    ScanNumber *number);
    __attribute__((aligned(64))) bool ScanInteger(ScanRecord *record, uint32_t letter);

    // Floating point (scan_float.h).
    template <class Reader>
    bool CollectDigits(ScanFloatText *text, Reader *reader, ScanRecord *record, bool *digitsSeen);
    bool CollectDigits(ScanFloatText *text, StringReader *reader, ScanRecord *record, bool *digitsSeen);
    template <class Reader>
    bool CollectSign(ScanFloatText *text, Reader *reader, ScanRecord *record);
    template <class Reader>
    bool CollectMark(ScanFloatText *text, Reader *reader, ScanRecord *record, int c, int alt, char stored, bool *grew);
    template <class Reader>
    bool CollectFloat(ScanFloatText *text, Reader *reader, ScanRecord *record, bool *digitsSeen);
    bool ScanFloat(ScanRecord *record);

    // Where accepted characters go; the capacity is the one owner of "what fits".
    struct StringDest {
        unsigned char *start = nullptr;
        size_t used = 0; // bytes written
        size_t left = 0; // units left
        bool wide = false;

        void MakeEmpty() const
        {
            if (wide) {
                wchar_t zero = 0;
                memcpy(start, &zero, sizeof(zero));
            } else {
                *start = 0;
            }
        }
        void PutWide(wchar_t wc)
        {
            memcpy(start + used, &wc, sizeof(wc));
            used += sizeof(wc);
            --left;
        }
        void PutBytes(const char *bytes, size_t n)
        {
            memcpy(start + used, bytes, n);
            used += n;
            left -= n;
        }
    };

    // Strings, characters and sets (scan_string.h).
    // Runs of accepted bytes of a narrow string, by ranges or by bit table.
    struct RangesRun {
        const ScanByteRanges &ranges;
        size_t Run(const unsigned char *p, size_t limit, size_t avail) const
        {
            return SecAcceptedRun(p, limit, avail, ranges);
        }
    };
    template <const ScanByteRanges &Fixed>
    struct FixedRangesRun {
        size_t Run(const unsigned char *p, size_t limit, size_t avail) const
        {
            return SecAcceptedRun(p, limit, avail, Fixed);
        }
    };
    struct NarrowSetRun {
        const NarrowScanSet &set;
        size_t Run(const unsigned char *p, size_t limit, size_t) const
        {
            size_t n = 0;
            while (n < limit && set.Contains(p[n])) {
                ++n;
            }
            return n;
        }
    };
    bool ParseOneRange(ScanByteRanges *ranges);
    template <class Table>
    bool ParseSet(Table *table, bool *complement);
    bool BuildSet(bool *complement);
    bool StoreChar(StringDest *dest);
    wchar_t DecodeMultibyte();
    template <class Bytes>
    bool ReadTextRun(ScanRecord *record, const Bytes &bytes, StringDest *dest, bool *accepted);
    template <class Reader, class Accept>
    bool ReadText(Reader *reader, ScanRecord *record, Accept accept, StringDest *dest, bool *accepted);
    bool ScanString(ScanRecord *record, uint32_t letter);
    bool ScanStringSet(ScanRecord *record, StringDest *dest);
    bool FinishString(const ScanRecord *record, uint32_t letter, const StringDest &dest, bool fits, bool accepted);

    ScanSource *source_;
    const Char *format_;
    Args *args_;
    int ch_ = 0;        // the most recent read; -1 is end of input
    int charCount_ = 0; // characters consumed so far, for %n
    int assigned_ = 0;
    int matched_ = 0;
    bool formatError_ = false;
    bool nullDest_ = false;
    uint64_t narrowSet_[NarrowScanSet::WORDS];
    uint64_t *wideSet_ = nullptr;
};

} // namespace bounded
} // namespace quorvantis

// The converters, by kind.
#include "bounded/internal/scan_float.h"
#include "bounded/internal/scan_integer.h"
#include "bounded/internal/scan_string.h"

#endif
