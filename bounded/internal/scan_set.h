/*
 * Scan sets of %[: membership tables (bits for the wide engine, bytes for the
 * narrow one) and the builder that reads the set from
 * the format.
 *
 * ("[a-c]")  -> a, b, c          ("[^,]")  -> complement of ','
 * ("[]a]")   -> ']' and a        ("[a-]")  -> a and '-'
 * ("[c-a]")  -> c, '-' and a     ("[a-cx-z]") -> a to c and x to z
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_SET_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_SET_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "bounded/internal/scan_conversion.h"

namespace quorvantis {
namespace bounded {

// Membership of characters below Bits; every larger character is outside.
template <uint32_t Bits>
class ScanSetBits {
public:
    static constexpr uint32_t LIMIT = Bits;
    static constexpr size_t BYTES = Bits / 8;

    explicit ScanSetBits(unsigned char *table) : table_(table) {}

    void Clear() { memset(table_, 0, BYTES); }
    void Add(uint32_t c)
    {
        if (c < Bits) {
            table_[c >> 3] = static_cast<unsigned char>(table_[c >> 3] | (1U << (c & 7)));
        }
    }
    void AddRange(uint32_t low, uint32_t high)
    {
        if (low >= Bits) {
            return;
        }
        if (high >= Bits) {
            high = Bits - 1;
        }
        // Single bits up to a byte boundary, whole bytes, then the tail.
        for (; low <= high && (low & 7) != 0; ++low) {
            Add(low);
        }
        for (; low + 7 <= high; low += 8) {
            table_[low >> 3] = 0xFF;
        }
        for (; low <= high; ++low) {
            Add(low);
        }
    }
    bool Contains(uint32_t c) const { return c < Bits && (table_[c >> 3] & (1U << (c & 7))) != 0; }

private:
    unsigned char *table_;
};

// One byte per character: the narrow engine's table, where a byte lookup is
// what the character loop wants and 256 bytes are cheap to clear.
class ScanSetBytes {
public:
    static constexpr uint32_t LIMIT = 256;
    static constexpr size_t BYTES = 256;

    explicit ScanSetBytes(unsigned char *table) : table_(table) {}

    void Clear() { memset(table_, 0, BYTES); }
    void Add(uint32_t c)
    {
        if (c < LIMIT) {
            table_[c] = 1;
        }
    }
    void AddRange(uint32_t low, uint32_t high)
    {
        if (low >= LIMIT) {
            return;
        }
        if (high >= LIMIT) {
            high = LIMIT - 1;
        }
        memset(table_ + low, 1, high - low + 1);
    }
    bool Contains(uint32_t c) const { return c < LIMIT && table_[c] != 0; }
    // Turns the set into its complement.
    void Invert()
    {
        for (size_t i = 0; i < BYTES; ++i) {
            table_[i] ^= 1;
        }
    }

private:
    unsigned char *table_;
};

using NarrowScanSet = ScanSetBytes;
using WideScanSet = ScanSetBits<65536>;

// Finds the set end only; used where membership is not needed.
struct NoScanSet {
    void Add(uint32_t) {}
    void AddRange(uint32_t, uint32_t) {}
};

// Reads the set starting at p (just after the '['). Returns the closing ']',
// or nullptr when the format ends first. *complement is set by a leading '^'.
template <class Char, class Table>
const Char *SecBuildScanSet(const Char *p, Table *table, bool *complement)
{
    *complement = false;
    if (FormatUnit(*p) == '^') {
        *complement = true;
        ++p;
    }
    bool havePrev = false;
    uint32_t prev = 0;
    if (FormatUnit(*p) == ']') {
        table->Add(']');
        havePrev = true;
        prev = ']';
        ++p;
    }
    for (;;) {
        uint32_t c = FormatUnit(*p);
        if (c == 0) {
            return nullptr;
        }
        if (c == ']') {
            return p;
        }
        uint32_t next = FormatUnit(p[1]);
        if (c == '-' && havePrev && next != ']' && next != 0) {
            if (prev <= next) {
                table->AddRange(prev, next);
                havePrev = false; // the end of a range does not start another one
            } else {
                table->Add('-');
                table->Add(next);
                prev = next;
            }
            p += 2;
            continue;
        }
        table->Add(c);
        havePrev = true;
        prev = c;
        ++p;
    }
}

} // namespace bounded
} // namespace quorvantis

#endif
