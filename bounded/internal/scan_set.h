/*
 * Scan sets of %[: membership bit tables and the builder that reads the set
 * from the format.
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

// Membership of characters below Bits, one bit each in 64-bit words; every
// larger character is outside. The words are the caller's: on the narrow
// engine's stack, or the wide engine's heap block. Bits suit the narrow
// engine too: clearing a 256-byte table for every %[ cost more than the
// shift per character that a byte lookup saves.
template <uint32_t Bits>
class ScanSetBits {
public:
    static constexpr uint32_t LIMIT = Bits;
    static constexpr size_t WORDS = Bits / 64;
    static constexpr size_t BYTES = WORDS * sizeof(uint64_t);

    explicit ScanSetBits(uint64_t *words) : words_(words) {}

    void Clear() { memset(words_, 0, BYTES); }
    void Add(uint32_t c)
    {
        if (c < Bits) {
            words_[c >> 6] |= uint64_t{1} << (c & 63);
        }
    }
    // A word at a time: a range within one word is a single mask.
    void AddRange(uint32_t low, uint32_t high)
    {
        if (low >= Bits) {
            return;
        }
        if (high >= Bits) {
            high = Bits - 1;
        }
        const uint32_t first = low >> 6;
        const uint32_t last = high >> 6;
        const uint64_t fromLow = ~uint64_t{0} << (low & 63);
        const uint64_t toHigh = ~uint64_t{0} >> (63 - (high & 63));
        if (first == last) {
            words_[first] |= fromLow & toHigh;
            return;
        }
        words_[first] |= fromLow;
        for (uint32_t w = first + 1; w < last; ++w) {
            words_[w] = ~uint64_t{0};
        }
        words_[last] |= toHigh;
    }
    // The last member added, low, becomes the range low..high.
    void ExtendLast(uint32_t low, uint32_t high) { AddRange(low, high); }
    bool Contains(uint32_t c) const
    {
        if (c >= Bits) {
            return false;
        }
        return ((words_[c >> 6] >> (c & 63)) & 1) != 0;
    }
    // Turns the set into its complement (below Bits).
    void Invert()
    {
        for (size_t w = 0; w < WORDS; ++w) {
            words_[w] = ~words_[w];
        }
    }

private:
    uint64_t *words_;
};

using NarrowScanSet = ScanSetBits<256>;
using WideScanSet = ScanSetBits<65536>;

// Finds the set end only; used where membership is not needed.
struct NoScanSet {
    void Add(uint32_t) {}
    void AddRange(uint32_t, uint32_t) {}
    void ExtendLast(uint32_t, uint32_t) {}
};

// Reads the set starting at p (just after the '['). Returns the closing ']',
// or nullptr when the format ends first. *complement is set by a leading '^'.
// Inlined: on a short %[ the call and its saved registers cost as much as
// reading "a-z]".
template <class Char, class Table>
__attribute__((always_inline)) inline const Char *SecBuildScanSet(const Char *p, Table *table, bool *complement)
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
                table->ExtendLast(prev, next); // prev was the last member added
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
