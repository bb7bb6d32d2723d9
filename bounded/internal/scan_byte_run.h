/*
 * Runs of accepted bytes in a narrow string, 16 bytes at a time.
 *
 * The bytes a %c, %s or %[ takes are described as a union of at most four
 * ranges, either the bytes accepted or the bytes that end the run:
 *   %c       no range, nothing ends the run
 *   %s       ends at 9-13 and 32
 *   %[a-z]   accepts a-z           %[^,]  ends at ','
 * A set of more than four ranges is not described this way; the caller keeps
 * to its bit table then.
 *
 * Every load lies inside the bytes the caller says are there (avail): a block
 * is read only where 16 bytes remain, and the last partial block is read as
 * the 16 bytes that end at avail, overlapping bytes already tested. Nothing is
 * read past the string, so guard pages and AddressSanitizer see no access
 * outside it.
 */
#ifndef QUORVANTIS_BOUNDED_INTERNAL_SCAN_BYTE_RUN_H
#define QUORVANTIS_BOUNDED_INTERNAL_SCAN_BYTE_RUN_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace quorvantis {
namespace bounded {

// Each range is kept as the two bytes of its test: a byte x is outside
// [low, low + span] exactly when x + (0x80 - low), read as signed, is above
// span - 0x80. One add and one signed compare per range, for 16 bytes at once.
struct ScanByteRanges {
    static constexpr int MAX = 4;
    unsigned char shift[MAX] = {}; // 0x80 - low
    signed char above[MAX] = {};   // span - 0x80: the largest shifted byte inside
    int count = 0;                 // may exceed MAX: then the ranges do not describe the set
    bool rejects = false;          // the ranges end the run instead of making it

    // The builder's table interface (scan_set.h); narrow characters only.
    constexpr void Add(uint32_t c) { AddRange(c, c); }
    constexpr void AddRange(uint32_t lowest, uint32_t highest)
    {
        if (count < MAX) {
            shift[count] = static_cast<unsigned char>(0x80 - lowest);
            above[count] = static_cast<signed char>(static_cast<int>(highest - lowest) - 0x80);
        }
        ++count;
    }
    // The last member added, low, becomes the range low..high (the builder
    // adds the a of "a-z" before it sees the range).
    constexpr void ExtendLast(uint32_t lowest, uint32_t highest)
    {
        if (count <= MAX) {
            --count;
        }
        AddRange(lowest, highest);
    }
    constexpr bool Describes() const { return count <= MAX; }

    bool Inside(unsigned char c) const
    {
        for (int k = 0; k < count; ++k) {
            if (static_cast<signed char>(static_cast<unsigned char>(c + shift[k])) <= above[k]) {
                return true;
            }
        }
        return false;
    }
    bool Accepts(unsigned char c) const { return Inside(c) != rejects; }
};

constexpr ScanByteRanges SecAllBytes()
{
    ScanByteRanges ranges;
    ranges.rejects = true;
    return ranges;
}

// The fixed whitespace set that ends %s: 9 to 13 and the space.
constexpr ScanByteRanges SecNonSpaceBytes()
{
    ScanByteRanges ranges = SecAllBytes();
    ranges.AddRange('\t', '\r');
    ranges.Add(' ');
    return ranges;
}

inline constexpr ScanByteRanges SCAN_ALL_BYTES = SecAllBytes();
inline constexpr ScanByteRanges SCAN_NON_SPACE_BYTES = SecNonSpaceBytes();

namespace run_detail {

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define QV_SCAN_BLOCK_RUNS 1
typedef unsigned char Block __attribute__((vector_size(16)));
typedef signed char Marks __attribute__((vector_size(16))); // what comparing Blocks gives
constexpr size_t BLOCK = 16;

// Index of the first byte of a word of 0x00 / 0xFF bytes that is 0xFF; the
// word is not 0. Little-endian: the lowest byte comes first in memory.
inline size_t FirstMarked(uint64_t word)
{
    return static_cast<size_t>(__builtin_ctzll(word)) / 8;
}

// The tests of ranges, each byte of a test the same.
template <int N>
struct BlockTests {
    Block shift[N];
    Marks above[N];
    uint64_t flip; // all ones when the ranges end the run

    // Written out for each k rather than as loops: at -O2 a loop over N is
    // not unrolled, and the tests would go through the stack.
    explicit BlockTests(const ScanByteRanges &r) : flip(r.rejects ? ~uint64_t{0} : 0)
    {
        Set<0>(r);
        Set<1>(r);
        Set<2>(r);
        Set<3>(r);
    }
    template <int K>
    __attribute__((always_inline)) void Set(const ScanByteRanges &r)
    {
        if (K < N) {
            shift[K < N ? K : 0] = Block{} + r.shift[K];
            above[K < N ? K : 0] = Marks{} + r.above[K];
        }
    }
    template <int K>
    __attribute__((always_inline)) Marks Outside(const Block &x) const
    {
        const int k = K < N ? K : 0;
        return reinterpret_cast<Marks>(x + shift[k]) > above[k];
    }

    // The 16 bytes at q as two words, each byte 0xFF where the byte ends the run.
    __attribute__((always_inline)) void MarkEnds(const unsigned char *q, uint64_t *first, uint64_t *second) const
    {
        Block x;
        memcpy(&x, q, BLOCK);
        Marks outside = Outside<0>(x);
        if (N > 1) {
            outside &= Outside<1>(x);
        }
        if (N > 2) {
            outside &= Outside<2>(x);
        }
        if (N > 3) {
            outside &= Outside<3>(x);
        }
        uint64_t words[2];
        memcpy(words, &outside, BLOCK);
        *first = words[0] ^ flip;
        *second = words[1] ^ flip;
    }
};

// Bytes [0, limit) of p are tested; p has avail >= 16 readable bytes, limit <= avail.
template <int N>
__attribute__((always_inline)) inline size_t RunInBlocks(const unsigned char *p, size_t limit, size_t avail,
                                                         const ScanByteRanges &r)
{
    const BlockTests<N> tests(r);
    uint64_t first;
    uint64_t second;
    size_t i = 0;
    for (; i + BLOCK <= limit; i += BLOCK) {
        tests.MarkEnds(p + i, &first, &second);
        if (first != 0) {
            return i + FirstMarked(first);
        }
        if (second != 0) {
            return i + 8 + FirstMarked(second);
        }
    }
    if (i == limit) {
        return limit;
    }
    // The rest, in the block that starts at i or, near the end, ends at avail.
    const size_t at = i + BLOCK <= avail ? i : avail - BLOCK;
    tests.MarkEnds(p + at, &first, &second);
    const size_t skip = i - at; // bytes of the block already known to be accepted
    if (skip >= 8) {
        first = 0;
        second &= ~uint64_t{0} << ((skip - 8) * 8);
    } else {
        first &= ~uint64_t{0} << (skip * 8);
    }
    size_t end = limit;
    if (first != 0) {
        end = at + FirstMarked(first);
    } else if (second != 0) {
        end = at + 8 + FirstMarked(second);
    }
    return end < limit ? end : limit;
}
#endif

} // namespace run_detail

// Length of the run of accepted bytes at p, at most limit; p holds avail
// readable bytes (limit <= avail).
__attribute__((always_inline)) inline size_t SecAcceptedRun(const unsigned char *p, size_t limit, size_t avail,
                                                            const ScanByteRanges &r)
{
    if (r.count == 0) {
        return r.rejects ? limit : 0;
    }
#ifdef QV_SCAN_BLOCK_RUNS
    if (avail >= run_detail::BLOCK) {
        switch (r.count) {
        case 1:
            return run_detail::RunInBlocks<1>(p, limit, avail, r);
        case 2:
            return run_detail::RunInBlocks<2>(p, limit, avail, r);
        case 3:
            return run_detail::RunInBlocks<3>(p, limit, avail, r);
        default:
            return run_detail::RunInBlocks<4>(p, limit, avail, r);
        }
    }
#endif
    size_t n = 0;
    while (n < limit && r.Accepts(p[n])) {
        ++n;
    }
    return n;
}

} // namespace bounded
} // namespace quorvantis

#endif
