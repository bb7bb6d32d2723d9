/*
 * The string converters of the scan engine: %c, %s and %[ (with their wide
 * forms). Accepted characters go into the destination within its capacity;
 * a text that does not fit leaves the destination empty and ends the call.
 *
 * ("%[a-c]", "abcd") -> "abc"     ("%3c" into 2) -> "" and the call ends
 */
// Members of ScanEngine, declared in scan_engine.h and defined here by kind.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_STRING_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_STRING_H

#include "bounded/internal/inline_mem.h"
#include "bounded/internal/scan_engine.h"

namespace quorvantis {
namespace bounded {

// Reads the set at format_ into table and moves format_ past it; false when
// the format ends first (format_ is then at its end).
// The most common set, one ascending range such as "a-z]" (format_ just
// past the '['), read without the general builder; false leaves format_
// for it. What the builder would make of it: the one range lo..hi.
template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::ParseOneRange(ScanByteRanges *ranges)
{
    const uint32_t lo = FormatUnit(format_[0]);
    if (lo == 0 || lo == '^' || lo == ']' || FormatUnit(format_[1]) != '-') {
        return false;
    }
    const uint32_t hi = FormatUnit(format_[2]);
    if (hi == 0 || hi == ']' || hi < lo || FormatUnit(format_[3]) != ']') {
        return false;
    }
    ranges->AddRange(lo, hi);
    format_ += 4;
    return true;
}

template <class Traits, class Args>
template <class Table>
inline bool ScanEngine<Traits, Args>::ParseSet(Table *table, bool *complement)
{
    const Char *end = SecBuildScanSet(format_, table, complement);
    if (end == nullptr) {
        while (*format_ != 0) {
            ++format_;
        }
        return false;
    }
    format_ = end + 1;
    return true;
}

template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::BuildSet(bool *complement)
{
    if (WIDE) {
        if (wideSet_ == nullptr) {
            wideSet_ = static_cast<uint64_t *>(malloc(WideScanSet::BYTES));
            if (wideSet_ == nullptr) {
                return false;
            }
        }
        WideScanSet set(wideSet_);
        set.Clear();
        return ParseSet(&set, complement);
    }
    NarrowScanSet set(narrowSet_);
    set.Clear();
    return ParseSet(&set, complement);
}

// Stores one accepted character; false when it does not fit (the
// destination is then emptied and the call ends).
template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::StoreChar(StringDest *dest)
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
template <class Traits, class Args>
inline wchar_t ScanEngine<Traits, Args>::DecodeMultibyte()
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

// ReadText over a narrow string source into a narrow destination, with
// the same outcome: measure the accepted run, then copy it at once.
template <class Traits, class Args>
template <class Bytes>
inline bool ScanEngine<Traits, Args>::ReadTextRun(ScanRecord *record, const Bytes &bytes, StringDest *dest,
                                                  bool *accepted)
{
    const unsigned char *p = source_->cur;
    const size_t avail = source_->remaining;
    size_t limit = avail;
    bool widthLimited = false;
    if (record->widthSet && static_cast<size_t>(record->width) <= avail) {
        limit = static_cast<size_t>(record->width);
        widthLimited = true;
    }
    // Measure up to what fits and one more: an accepted character beyond
    // what fits means the text does not fit.
    const bool store = !record->suppress;
    const size_t room = store ? dest->left : limit;
    const size_t copyLimit = room < limit ? room : limit;
    const size_t searchLimit = copyLimit < limit ? copyLimit + 1 : limit;
    const size_t run = bytes.Run(p, searchLimit, avail);
    const size_t n = run < copyLimit ? run : copyLimit;
    if (store) {
        // The destination may be the source itself (a conversion in place).
        if (n <= kSecMoveSmallMax) {
            SecMoveSmall(dest->start + dest->used, p, n);
        } else {
            memmove(dest->start + dest->used, p, n);
        }
    }
    size_t consumed = n;
    bool fits = true;
    if (run > copyLimit) {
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
template <class Traits, class Args>
template <class Reader, class Accept>
inline bool ScanEngine<Traits, Args>::ReadText(Reader *reader, ScanRecord *record, Accept accept, StringDest *dest,
                                               bool *accepted)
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

template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::ScanString(ScanRecord *record, uint32_t letter)
{
    if (letter == 'c' && !record->widthSet) {
        record->widthSet = true;
        record->width = 1;
    }
    StringDest dest;
    dest.wide = record->isWideChar == SCAN_DEST_WIDE;
    if (!record->suppress) {
        dest.start = static_cast<unsigned char *>(TakeDestination());
        if (dest.start == nullptr) {
            return false;
        }
        // From 1 to the largest capacity; 0 wraps around above it.
        const unsigned capacity = args_->NextCapacity();
        const unsigned largest = dest.wide ? SCAN_MAX_WIDE_CAPACITY - 1 : SCAN_MAX_NARROW_CAPACITY;
        if (capacity - 1 >= largest) {
            return false;
        }
        dest.left = letter == 'c' ? capacity : capacity - 1;
    }
    bool accepted = false;
    bool fits;
    bool complement = false;
    if (FastStrings() && !dest.wide) {
        // A narrow string into a narrow destination: the run is measured a
        // block at a time against the accepted bytes as ranges.
        if (letter == 'c') {
            fits = ReadTextRun(record, FixedRangesRun<SCAN_ALL_BYTES>{}, &dest, &accepted);
        } else if (letter == 's') {
            fits = ReadTextRun(record, FixedRangesRun<SCAN_NON_SPACE_BYTES>{}, &dest, &accepted);
        } else {
            if (record->letter == SCAN_BRACE_LETTER) {
                return false;
            }
            const Char *set = format_;
            ScanByteRanges ranges;
            if (ParseOneRange(&ranges)) {
                fits = ReadTextRun(record, RangesRun{ranges}, &dest, &accepted);
                return FinishString(record, letter, dest, fits, accepted);
            }
            if (!ParseSet(&ranges, &complement)) {
                if (!record->suppress) {
                    dest.MakeEmpty();
                }
                return false;
            }
            ranges.rejects = complement;
            if (!ranges.Describes()) {
                format_ = set; // too many ranges: the bit table instead
                return ScanStringSet(record, &dest);
            }
            fits = ReadTextRun(record, RangesRun{ranges}, &dest, &accepted);
        }
        return FinishString(record, letter, dest, fits, accepted);
    }
    SourceReader reader{this};
    if (letter == 'c') {
        fits = ReadText(&reader, record, [](int) { return true; }, &dest, &accepted);
    } else if (letter == 's') {
        fits = ReadText(&reader, record, [](int c) {
            return WIDE ? !SecIsScanSpace(c) : !SCAN_SPACE.isSpace[static_cast<unsigned char>(c)];
        }, &dest, &accepted);
    } else {
        if (record->letter == SCAN_BRACE_LETTER) {
            return false;
        }
        return ScanStringSet(record, &dest);
    }
    return FinishString(record, letter, dest, fits, accepted);
}

// %[ through the set's bit table.
template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::ScanStringSet(ScanRecord *record, StringDest *dest)
{
    bool complement = false;
    if (!BuildSet(&complement)) {
        if (!record->suppress && (!WIDE || wideSet_ != nullptr)) {
            dest->MakeEmpty();
        }
        return false;
    }
    bool accepted = false;
    bool fits;
    if (WIDE) {
        const WideScanSet set(wideSet_);
        SourceReader reader{this};
        fits = ReadText(&reader, record, [&set, complement](int c) {
            return set.Contains(static_cast<uint32_t>(c)) != complement;
        }, dest, &accepted);
    } else {
        // Every byte is below 256: fold the complement into the table once.
        if (complement) {
            NarrowScanSet(narrowSet_).Invert();
        }
        const NarrowScanSet set(narrowSet_);
        if (FastStrings() && !dest->wide) {
            fits = ReadTextRun(record, NarrowSetRun{set}, dest, &accepted);
        } else {
            SourceReader reader{this};
            fits = ReadText(&reader, record, [set](int c) { return set.Contains(static_cast<unsigned char>(c)); },
                            dest, &accepted);
        }
    }
    return FinishString(record, SCAN_SET_LETTER, *dest, fits, accepted);
}

// After the characters: the terminator and the counts.
template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::FinishString(const ScanRecord *record, uint32_t letter, const StringDest &dest,
                                                   bool fits, bool accepted)
{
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

} // namespace bounded
} // namespace quorvantis

#endif
