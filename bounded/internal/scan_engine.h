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
    static bool IsSpace(uint32_t c) { return SecIsScanSpace(static_cast<int>(c)); }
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
        : source_(source), format_(format), args_(args), text_(sizeof(Char))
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

    int Run()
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
                if (!Convert()) {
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
        const uint32_t lower = letter | 0x20;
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
        default:
            break;
        }
        ch_ = Get();
        if (letter != 'c' && letter != 'C' && letter != '[' && letter != '{') {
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
        case '{':
            return ScanString(&record, lower);
        case 'e':
        case 'f':
        case 'g':
            return ScanFloat(&record);
        default:
            if (static_cast<uint32_t>(ch_) == letter) {
                return true;
            }
            UnGet(ch_);
            formatError_ = true;
            return false;
        }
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

    static int DigitValue(int ch, unsigned base)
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

    static void Accumulate(ScanNumber *n, unsigned base, unsigned digit)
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
    static unsigned RunDigit(unsigned char c, unsigned base)
    {
        if (base == 16) {
            return static_cast<unsigned>(DigitValue(c, 16));
        }
        return static_cast<unsigned>(c) - '0';
    }

    // How many digits an accumulator that starts at zero takes before one
    // of them can overflow 64 bits: up to there the test can be left out.
    static constexpr size_t DigitsThatFit(unsigned base) { return base == 16 ? 16 : base == 8 ? 21 : 19; }

    // ReadDigits over a narrow string source, with the base fixed at compile time.
    template <unsigned Base>
    __attribute__((always_inline)) void ReadDigitRun(StringReader *reader, ScanRecord *record, ScanNumber *number,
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

    __attribute__((always_inline)) void ReadDigits(StringReader *reader, ScanRecord *record, unsigned base,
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

    template <class Reader>
    void ReadDigits(Reader *reader, ScanRecord *record, unsigned base, ScanNumber *number, bool *digitsSeen)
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
    template <class Reader>
    __attribute__((always_inline)) bool ReadInteger(Reader *reader, ScanRecord *record, uint32_t letter,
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
    __attribute__((aligned(64))) bool ScanInteger(ScanRecord *record, uint32_t letter)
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

    // Appends digits while the width allows; false when the text cannot grow.
    template <class Reader>
    bool CollectDigits(Reader *reader, ScanRecord *record, bool *digitsSeen)
    {
        while (WidthAllows(*record)) {
            ch_ = reader->Get();
            if (ch_ < '0' || ch_ > '9') {
                if (ch_ != -1) {
                    reader->UnGet(ch_);
                }
                return true;
            }
            if (!text_.Append(static_cast<char>(ch_))) {
                return false;
            }
            UseWidth(record);
            *digitsSeen = true;
        }
        return true;
    }

    template <class Reader>
    bool CollectSign(Reader *reader, ScanRecord *record)
    {
        if (!WidthAllows(*record)) {
            return true;
        }
        ch_ = reader->Get();
        if (ch_ == '+' || ch_ == '-') {
            UseWidth(record);
            return ch_ == '+' || text_.Append('-');
        }
        if (ch_ != -1) {
            reader->UnGet(ch_);
        }
        return true;
    }

    // Reads one optional character c (appended as stored); true when it was there.
    template <class Reader>
    bool CollectMark(Reader *reader, ScanRecord *record, int c, int alt, char stored, bool *grew)
    {
        if (!WidthAllows(*record)) {
            return false;
        }
        ch_ = reader->Get();
        if (ch_ == c || ch_ == alt) {
            UseWidth(record);
            *grew = text_.Append(stored);
            return true;
        }
        if (ch_ != -1) {
            reader->UnGet(ch_);
        }
        return false;
    }

    // Sign, digits, fraction and exponent into the text; false ends the scan.
    template <class Reader>
    bool CollectFloat(Reader *reader, ScanRecord *record, bool *digitsSeen)
    {
        bool grew = true;
        if (!CollectSign(reader, record) || !CollectDigits(reader, record, digitsSeen)) {
            return false;
        }
        if (CollectMark(reader, record, '.', '.', '.', &grew) && (!grew || !CollectDigits(reader, record, digitsSeen))) {
            return false;
        }
        if (*digitsSeen && CollectMark(reader, record, 'e', 'E', 'e', &grew) &&
            (!grew || !CollectSign(reader, record) || !CollectDigits(reader, record, digitsSeen))) {
            return false;
        }
        return true;
    }

    bool ScanFloat(ScanRecord *record)
    {
        UnGet(ch_);
        text_.Reset();
        bool digitsSeen = false;
        bool collected;
        if (FastStrings()) {
            StringReader reader(this);
            collected = CollectFloat(&reader, record, &digitsSeen);
            reader.Commit();
        } else {
            SourceReader reader{this};
            collected = CollectFloat(&reader, record, &digitsSeen);
        }
        if (!collected) {
            return false;
        }
        const char *text = text_.Terminate();
        if (!digitsSeen) {
            return false;
        }
        if (!record->suppress) {
            void *dest = TakeDestination();
            if (dest == nullptr) {
                return false;
            }
            char *end = nullptr;
            double value = strtod(text, &end);
            if (end == text) {
                return false;
            }
            if (record->numberWidth < SCAN_WIDTH_LONG) {
                float f = static_cast<float>(value);
                memcpy(dest, &f, sizeof(f));
            } else {
                memcpy(dest, &value, sizeof(value));
            }
            ++assigned_;
        }
        ++matched_;
        return true;
    }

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

    bool BuildSet(bool *complement)
    {
        const Char *end;
        if (WIDE) {
            if (wideSet_ == nullptr) {
                wideSet_ = static_cast<uint64_t *>(malloc(WideScanSet::BYTES));
                if (wideSet_ == nullptr) {
                    return false;
                }
            }
            WideScanSet set(wideSet_);
            set.Clear();
            end = SecBuildScanSet(format_, &set, complement);
        } else {
            NarrowScanSet set(narrowSet_);
            set.Clear();
            end = SecBuildScanSet(format_, &set, complement);
        }
        if (end == nullptr) {
            while (*format_ != 0) {
                ++format_;
            }
            return false;
        }
        format_ = end + 1;
        return true;
    }

    // Stores one accepted character; false when it does not fit (the
    // destination is then emptied and the call ends).
    bool StoreChar(StringDest *dest)
    {
        if (dest->left == 0) {
            dest->MakeEmpty();
            return false;
        }
        if (!WIDE) {
            if (!dest->wide) {
                char byte = static_cast<char>(ch_);
                dest->PutBytes(&byte, 1);
                return true;
            }
            dest->PutWide(DecodeMultibyte());
            return true;
        }
        if (dest->wide) {
            dest->PutWide(static_cast<wchar_t>(static_cast<uint32_t>(ch_)));
            return true;
        }
        char bytes[MB_LEN_MAX];
        mbstate_t state{};
        size_t n = wcrtomb(bytes, static_cast<wchar_t>(static_cast<uint32_t>(ch_)), &state);
        if (n == static_cast<size_t>(-1)) {
            return true; // a character the locale cannot spell is skipped
        }
        if (n > dest->left) {
            dest->MakeEmpty();
            return false;
        }
        dest->PutBytes(bytes, n);
        return true;
    }

    // Narrow engine, wide destination: ch_ starts a multibyte character; a
    // lead byte pulls further bytes straight from the source until the
    // sequence is complete. What cannot be converted becomes '?'. A pulled
    // byte that breaks the sequence is pushed back: it may start the next
    // character ("\xE4z" gives "?z"). Only the last byte can be the culprit,
    // as every shorter prefix was still incomplete.
    wchar_t DecodeMultibyte()
    {
        constexpr size_t maxBytes = 6;
        size_t limit = MB_CUR_MAX < maxBytes ? MB_CUR_MAX : maxBytes;
        char bytes[maxBytes];
        bytes[0] = static_cast<char>(ch_);
        size_t n = 1;
        for (;;) {
            wchar_t wc = 0;
            mbstate_t state{};
            size_t r = mbrtowc(&wc, bytes, n, &state);
            if (r != static_cast<size_t>(-1) && r != static_cast<size_t>(-2)) {
                return wc;
            }
            if (r == static_cast<size_t>(-1) && n > 1) {
                UnGet(ch_);
                return L'?';
            }
            if (r == static_cast<size_t>(-1) || n >= limit) {
                return L'?';
            }
            int next = Get();
            if (next == -1) {
                ch_ = -1;
                return L'?';
            }
            ch_ = next;
            bytes[n++] = static_cast<char>(next);
        }
    }

    template <class Accept>
    bool ReadTextFrom(ScanRecord *record, Accept accept, StringDest *dest, bool *accepted)
    {
        if (FastStrings() && !dest->wide) {
            return ReadTextRun(record, accept, dest, accepted);
        }
        SourceReader reader{this};
        return ReadText(&reader, record, accept, dest, accepted);
    }

    // ReadText over a narrow string source into a narrow destination, with
    // the same outcome: measure the accepted run, then copy it at once.
    template <class Accept>
    bool ReadTextRun(ScanRecord *record, Accept accept, StringDest *dest, bool *accepted)
    {
        const unsigned char *p = source_->cur;
        const size_t avail = source_->remaining;
        size_t limit = avail;
        bool widthLimited = false;
        if (record->widthSet && static_cast<size_t>(record->width) <= avail) {
            limit = static_cast<size_t>(record->width);
            widthLimited = true;
        }
        // Copy while measuring, up to what fits; one more accepted character
        // means the text does not fit.
        const bool store = !record->suppress;
        const size_t room = store ? dest->left : limit;
        const size_t copyLimit = room < limit ? room : limit;
        unsigned char *out = store ? dest->start + dest->used : nullptr;
        size_t n = 0;
        while (n < copyLimit && accept(p[n])) {
            if (store) {
                out[n] = p[n];
            }
            ++n;
        }
        size_t consumed = n;
        bool fits = true;
        if (n == copyLimit && n < limit && accept(p[n])) {
            // The character after the last one that fitted was read and did not fit.
            *accepted = true;
            consumed = n + 1;
            ch_ = p[n];
            dest->MakeEmpty();
            fits = false;
        } else {
            *accepted = n != 0;
            if (store) {
                dest->used += n;
                dest->left -= n;
            }
            if (n < limit) {
                ch_ = p[n]; // read, rejected and pushed back
            } else if (!widthLimited) {
                ch_ = -1; // the read after the run found the end
            } else if (n != 0) {
                ch_ = p[n - 1];
            }
        }
        source_->cur = p + consumed;
        source_->remaining = avail - consumed;
        charCount_ += static_cast<int>(consumed);
        return fits;
    }

    // The character loop of %c, %s and %[; false when a character did not fit.
    // The width and the narrow destination's cursor live in locals: stores
    // through the destination may alias anything behind a pointer.
    template <class Reader, class Accept>
    bool ReadText(Reader *reader, ScanRecord *record, Accept accept, StringDest *dest, bool *accepted)
    {
        const bool widthSet = record->widthSet;
        int width = record->width;
        const bool store = !record->suppress;
        const bool bytes = !WIDE && !dest->wide;
        unsigned char *out = dest->start + dest->used;
        size_t left = dest->left;
        bool fits = true;
        int ch = ch_;
        while (!widthSet || width >= 1) {
            width -= widthSet ? 1 : 0;
            ch = reader->Get();
            if (ch == -1) {
                break;
            }
            if (!accept(ch)) {
                reader->UnGet(ch);
                break;
            }
            *accepted = true;
            if (!store) {
                continue;
            }
            if (bytes) {
                if (left == 0) {
                    fits = false;
                    break;
                }
                *out++ = static_cast<unsigned char>(ch);
                --left;
                continue;
            }
            ch_ = ch;
            record->width = width;
            if (!StoreChar(dest)) {
                return false;
            }
            ch = ch_;
            width = record->width;
            if (ch == -1) {
                break; // input ended inside a multibyte character
            }
        }
        ch_ = ch;
        record->width = width;
        if (bytes) {
            dest->used = static_cast<size_t>(out - dest->start);
            dest->left = left;
            if (!fits) {
                dest->MakeEmpty();
            }
        }
        return fits;
    }

    bool ScanString(ScanRecord *record, uint32_t letter)
    {
        if (letter == 'c' && !record->widthSet) {
            record->widthSet = true;
            record->width = 1;
        }
        UnGet(ch_);
        StringDest dest;
        dest.wide = record->isWideChar == SCAN_DEST_WIDE;
        if (!record->suppress) {
            dest.start = static_cast<unsigned char *>(TakeDestination());
            if (dest.start == nullptr) {
                return false;
            }
            unsigned capacity = args_->NextCapacity();
            if (capacity == 0 || (!dest.wide && capacity > SCAN_MAX_NARROW_CAPACITY) ||
                (dest.wide && capacity >= SCAN_MAX_WIDE_CAPACITY)) {
                return false;
            }
            dest.left = letter == 'c' ? capacity : capacity - 1;
        }
        bool complement = false;
        if (letter == '{') {
            if (record->letter == '{') {
                return false;
            }
            if (!BuildSet(&complement)) {
                if (!record->suppress && (!WIDE || wideSet_ != nullptr)) {
                    dest.MakeEmpty();
                }
                return false;
            }
        }
        bool accepted = false;
        bool fits;
        if (letter == 'c') {
            fits = ReadTextFrom(record, [](int) { return true; }, &dest, &accepted);
        } else if (letter == 's') {
            fits = ReadTextFrom(record, [](int c) {
                return WIDE ? !SecIsScanSpace(c) : !SCAN_SPACE.isSpace[static_cast<unsigned char>(c)];
            }, &dest, &accepted);
        } else if (WIDE) {
            const WideScanSet set(wideSet_);
            fits = ReadTextFrom(record, [&set, complement](int c) {
                return set.Contains(static_cast<uint32_t>(c)) != complement;
            }, &dest, &accepted);
        } else {
            // Every byte is below 256: fold the complement into the table once.
            if (complement) {
                NarrowScanSet(narrowSet_).Invert();
            }
            const NarrowScanSet set(narrowSet_);
            fits = ReadTextFrom(record, [set](int c) {
                return set.Contains(static_cast<unsigned char>(c));
            }, &dest, &accepted);
        }
        if (!fits) {
            return false;
        }
        if (record->suppress) {
            if (!accepted) {
                return false;
            }
            ++matched_;
            return true;
        }
        if (dest.used == 0) {
            return false;
        }
        if (letter != 'c') {
            if (dest.wide) {
                wchar_t zero = 0;
                memcpy(dest.start + dest.used, &zero, sizeof(zero));
            } else {
                dest.start[dest.used] = 0;
            }
        }
        ++assigned_;
        ++matched_;
        return true;
    }

    ScanSource *source_;
    const Char *format_;
    Args *args_;
    int ch_ = 0;        // the most recent read; -1 is end of input
    int charCount_ = 0; // characters consumed so far, for %n
    int assigned_ = 0;
    int matched_ = 0;
    bool formatError_ = false;
    bool nullDest_ = false;
    ScanFloatText text_;
    uint64_t narrowSet_[NarrowScanSet::WORDS];
    uint64_t *wideSet_ = nullptr;
};

} // namespace bounded
} // namespace quorvantis

#endif
