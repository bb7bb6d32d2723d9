/*
 * The floating-point converters of the scan engine: %e, %f and %g. The engine
 * collects sign, digits, fraction and exponent into its text buffer itself
 * and only then converts the text, as the platform's strtod (or, for a float,
 * strtof) would (decimal_to_binary.h).
 *
 * ("%f", "1.5e3") -> 1500.0f     ("%lf", "-2.") -> -2.0     ("%f", "inf") -> no field
 */
// Members of ScanEngine, declared in scan_engine.h and defined here by kind.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_FLOAT_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_FLOAT_H

#include "bounded/internal/decimal_to_binary.h"
#include "bounded/internal/scan_engine.h"

namespace quorvantis {
namespace bounded {

// Appends digits while the width allows; false when the text cannot grow.
template <class Traits, class Args>
template <class Reader>
inline bool ScanEngine<Traits, Args>::CollectDigits(ScanFloatText *text, Reader *reader, ScanRecord *record,
                                                    bool *digitsSeen)
{
    while (WidthAllows(*record)) {
        ch_ = reader->Get();
        if (ch_ < '0' || ch_ > '9') {
            if (ch_ != -1) {
                reader->UnGet(ch_);
            }
            return true;
        }
        if (!text->Append(static_cast<char>(ch_))) {
            return false;
        }
        UseWidth(record);
        *digitsSeen = true;
    }
    return true;
}

// The same over a narrow string: the run of digits measured, then appended
// at once, leaving the cursor, ch_ and the width as the loop above does.
template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::CollectDigits(ScanFloatText *text, StringReader *reader, ScanRecord *record,
                                                    bool *digitsSeen)
{
    const unsigned char *p = reader->p;
    const size_t avail = static_cast<size_t>(reader->end - p);
    size_t limit = avail;
    if (record->widthSet) {
        const size_t width = record->width > 0 ? static_cast<size_t>(record->width) : 0;
        limit = width < avail ? width : avail;
    }
    size_t n = 0;
    while (n < limit && static_cast<unsigned>(p[n]) - '0' < 10) {
        ++n;
    }
    const size_t appended = text->AppendRun(reinterpret_cast<const char *>(p), n);
    if (appended < n) {
        // The digit after the appended ones was read and could not be kept.
        ch_ = p[appended];
        reader->p = p + appended + 1;
        if (record->widthSet) {
            record->width -= static_cast<int>(appended);
        }
        *digitsSeen = *digitsSeen || appended != 0;
        return false;
    }
    if (n < limit) {
        ch_ = p[n]; // read, not a digit, pushed back
    } else if (n == avail && (!record->widthSet || static_cast<size_t>(record->width) > avail)) {
        ch_ = -1; // the input ended while the width still allowed a read
    } else if (n != 0) {
        ch_ = p[n - 1];
    }
    reader->p = p + n;
    if (record->widthSet) {
        record->width -= static_cast<int>(n);
    }
    *digitsSeen = *digitsSeen || n != 0;
    return true;
}

template <class Traits, class Args>
template <class Reader>
inline bool ScanEngine<Traits, Args>::CollectSign(ScanFloatText *text, Reader *reader, ScanRecord *record)
{
    if (!WidthAllows(*record)) {
        return true;
    }
    ch_ = reader->Get();
    if (ch_ == '+' || ch_ == '-') {
        UseWidth(record);
        return ch_ == '+' || text->Append('-');
    }
    if (ch_ != -1) {
        reader->UnGet(ch_);
    }
    return true;
}

// Reads one optional character c (appended as stored); true when it was there.
template <class Traits, class Args>
template <class Reader>
inline bool ScanEngine<Traits, Args>::CollectMark(ScanFloatText *text, Reader *reader, ScanRecord *record, int c,
                                                  int alt, char stored, bool *grew)
{
    if (!WidthAllows(*record)) {
        return false;
    }
    ch_ = reader->Get();
    if (ch_ == c || ch_ == alt) {
        UseWidth(record);
        *grew = text->Append(stored);
        return true;
    }
    if (ch_ != -1) {
        reader->UnGet(ch_);
    }
    return false;
}

// Sign, digits, fraction and exponent into the text; false ends the scan.
template <class Traits, class Args>
template <class Reader>
inline bool ScanEngine<Traits, Args>::CollectFloat(ScanFloatText *text, Reader *reader, ScanRecord *record,
                                                   bool *digitsSeen)
{
    bool grew = true;
    if (!CollectSign(text, reader, record) || !CollectDigits(text, reader, record, digitsSeen)) {
        return false;
    }
    if (CollectMark(text, reader, record, '.', '.', '.', &grew) &&
        (!grew || !CollectDigits(text, reader, record, digitsSeen))) {
        return false;
    }
    if (*digitsSeen && CollectMark(text, reader, record, 'e', 'E', 'e', &grew) &&
        (!grew || !CollectSign(text, reader, record) || !CollectDigits(text, reader, record, digitsSeen))) {
        return false;
    }
    return true;
}

template <class Traits, class Args>
inline bool ScanEngine<Traits, Args>::ScanFloat(ScanRecord *record)
{
    UnGet(ch_);
    // The text lives for this conversion only: calls without a floating
    // conversion neither set it up nor clear it.
    ScanFloatText floatText(sizeof(Char));
    ScanFloatText *text = &floatText;
    text->Reset();
    bool digitsSeen = false;
    bool collected;
    if (FastStrings()) {
        StringReader reader(this);
        collected = CollectFloat(text, &reader, record, &digitsSeen);
        reader.Commit();
    } else {
        SourceReader reader{this};
        collected = CollectFloat(text, &reader, record, &digitsSeen);
    }
    if (!collected) {
        return false;
    }
    const char *terminated = text->Terminate();
    if (!digitsSeen) {
        return false;
    }
    if (!record->suppress) {
        void *dest = TakeDestination();
        if (dest == nullptr) {
            return false;
        }
        // A float is read as a float: the double converted to float would
        // round twice.
        if (record->numberWidth < SCAN_WIDTH_LONG) {
            float f = 0;
            if (!SecDecimalToFloat(terminated, text->Length(), &f)) {
                return false;
            }
            memcpy(dest, &f, sizeof(f));
        } else {
            double value = 0;
            if (!SecDecimalToDouble(terminated, text->Length(), &value)) {
                return false;
            }
            memcpy(dest, &value, sizeof(value));
        }
        ++assigned_;
    }
    ++matched_;
    return true;
}

} // namespace bounded
} // namespace quorvantis

#endif
