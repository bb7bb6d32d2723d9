/*
 * Checks byte and wide copy, move and fill functions that take a destination capacity against
 * tables of expected results. A row gives the arguments, the return code and what memory must hold
 * afterwards. Each check lays out patterned memory, builds the expected picture with plain memset,
 * memmove or std::fill, calls the function under test and compares the two. The compared area
 * extends beyond the destination on both sides, so a write outside it fails just as a wrong byte
 * inside it does. Where functions share a table but differ in results, the rows carry a second set
 * of result columns and the test picks the set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bounded/bounded.h"

namespace {

using CopyFn = int (*)(void *, size_t, const void *, size_t);
using FillFn = int (*)(void *, size_t, int, size_t);

// Pairs a function with the name shown in failure messages, so one table can run against several
// variants.
struct NamedCopy {
    const char *name;
    CopyFn fn;
    bool skipsUpperLimit; // the Tc variant copies even with dstMax > SEC_MAX_LEN
};

const NamedCopy kCopies[] = {
    {"memcpy_s", memcpy_s, false},
    {"memcpy_sOptAsm", memcpy_sOptAsm, false},
    {"memcpy_sOptTc", memcpy_sOptTc, true},
};

struct NamedFill {
    const char *name;
    FillFn fn;
    // Selects tcRc and tcFilled: the Tc variant fills count bytes even when dstMax is above
    // SEC_MAX_LEN.
    bool skipsUpperLimit;
};

const NamedFill kFills[] = {
    {"memset_s", memset_s, false},
    {"memset_sOptAsm", memset_sOptAsm, false},
    {"memset_sOptTc", memset_sOptTc, true},
};

// The first capacity past the limit; together with the rows at SEC_MAX_LEN that succeed, it pins
// the boundary from both sides. The real area is far smaller than either value, so a row using
// them must not expect a reset of dstMax bytes.
constexpr size_t kAboveMax = SEC_MAX_LEN + 1; // 0x80000000

// Where the source of a row lies, relative to a destination in the middle of
// one arena (so that it can lie below, at or above the destination).
enum class Src { Null, Apart, Same, At };
// What the destination area must hold afterwards.
enum class Out { Untouched, Zeroed, Copied };

constexpr size_t kArena = 128;
// Leaves 48 bytes below the destination and 80 from its start to the end. The farthest rows need
// 30 bytes below (offset -30) and 70 above (offset 30, count 40); a new row must stay within these
// bounds.
constexpr size_t kDstAt = 48;

// Two patterned areas that come out identical in every instance, so a second Arena can serve as
// the expected picture of the first.
struct Arena {
    unsigned char bytes[kArena];
    unsigned char apart[kArena];
    Arena()
    {
        for (size_t i = 0; i < kArena; ++i) {
            // Gives 0x40 to 0xBF, all distinct and none zero, so a shifted copy or a stray reset
            // shows. From dst on the values start at 0x70, which the fill bytes 0x41 and 0xFF do
            // not meet.
            bytes[i] = static_cast<unsigned char>(0x40 + i);
            // Differs from the destination byte at every position a copy can reach: the first pair
            // is 0xC0 against 0x70. A copy that was left out therefore cannot pass as done.
            apart[i] = static_cast<unsigned char>(0xC0 ^ i);
        }
    }
    unsigned char *dst() { return bytes + kDstAt; }
    // Turns a row's source description into a pointer within this instance. The offset counts only
    // for Src::At; the other kinds ignore it.
    const unsigned char *Source(Src where, ptrdiff_t offset)
    {
        switch (where) {
        case Src::Null:
            return nullptr;
        case Src::Apart:
            return apart;
        case Src::Same:
            return dst();
        case Src::At:
            break;
        }
        return dst() + offset;
    }
};

// One call and its expected outcome. Zeroed covers dstMax bytes and Copied covers count bytes, so
// whichever applies must fit in the 80 bytes from dst on.
struct CopyCase {
    // Filled from __LINE__ and put in the trace, because failures are reported at the shared
    // assertions and would not tell which row was running.
    int line;
    bool nullDst;
    size_t dstMax;
    Src src;
    ptrdiff_t srcOffset; // for Src::At, in bytes from dst
    size_t count;
    int rc;
    Out out;
    // The Tc variant's result where it differs (dstMax above the limit).
    int tcRc;
    // The memmove_s rows set both Tc columns to 0 and Untouched; their test does not read them.
    Out tcOut;
};

// Runs one row and checks the code and every byte of the arena: the copied
// bytes (memmove semantics, which equal memcpy's for apart areas), the reset
// of exactly dstMax bytes, and nothing else changed.
void CheckCopy(CopyFn fn, const CopyCase &c, int rc, Out out)
{
    Arena arena;
    unsigned char *dst = c.nullDst ? nullptr : arena.dst();
    const unsigned char *src = arena.Source(c.src, c.srcOffset);
    Arena expected;
    unsigned char *expectedDst = expected.dst();
    // Resolved inside the expected arena, so an overlapping source has the same position relative
    // to its own destination as in the real call.
    const unsigned char *expectedSrc = expected.Source(c.src, c.srcOffset);
    if (out == Out::Zeroed) {
        memset(expectedDst, 0, c.dstMax);
    } else if (out == Out::Copied) {
        // Must be memmove because the memmove_s rows overlap: with offset 1 and count 16, source
        // and destination share 15 bytes. Untouched has no branch, as the fresh pattern is already
        // the expected picture.
        memmove(expectedDst, expectedSrc, c.count);
    }
    EXPECT_EQ(fn(dst, c.dstMax, src, c.count), rc);
    EXPECT_EQ(0, memcmp(arena.bytes, expected.bytes, kArena));
    // The separate source area must keep its pattern too, so a function that writes to its source
    // is caught.
    EXPECT_EQ(0, memcmp(arena.apart, expected.apart, kArena));
}

// The ordered diagnosis shared by memcpy_s and its speed variants.
const CopyCase kMemcpyCases[] = {
    {__LINE__, false, 0, Src::Apart, 0, 0, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, 0, Src::Apart, 0, 4, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, 0, Src::Null, 0, 4, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, true, 0, Src::Null, 0, 4, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    // Above the limit: refused untouched; the Tc variant copies when all else holds.
    {__LINE__, false, kAboveMax, Src::Apart, 0, 4, SEC_ERANGE, Out::Untouched, SEC_OK, Out::Copied},
    {__LINE__, false, SIZE_MAX, Src::Apart, 0, 8, SEC_ERANGE, Out::Untouched, SEC_OK, Out::Copied},
    {__LINE__, false, kAboveMax, Src::At, 2, 4, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, kAboveMax, Src::Null, 0, 4, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, true, kAboveMax, Src::Apart, 0, 4, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, kAboveMax, Src::Apart, 0, 0, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, SEC_MAX_LEN, Src::Apart, 0, 16, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    // Null pointers.
    {__LINE__, true, 16, Src::Null, 0, 4, SEC_EINVAL, Out::Untouched, SEC_EINVAL, Out::Untouched},
    {__LINE__, true, 16, Src::Apart, 0, 4, SEC_EINVAL, Out::Untouched, SEC_EINVAL, Out::Untouched},
    {__LINE__, true, 16, Src::Apart, 0, 40, SEC_EINVAL, Out::Untouched, SEC_EINVAL, Out::Untouched},
    {__LINE__, false, 16, Src::Null, 0, 4, SEC_EINVAL_CLEARED, Out::Zeroed, SEC_EINVAL_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::Null, 0, 40, SEC_EINVAL_CLEARED, Out::Zeroed, SEC_EINVAL_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::Null, 0, 0, SEC_EINVAL_CLEARED, Out::Zeroed, SEC_EINVAL_CLEARED, Out::Zeroed},
    // Count above the capacity, checked before overlap.
    {__LINE__, false, 16, Src::Apart, 0, 17, SEC_ERANGE_CLEARED, Out::Zeroed, SEC_ERANGE_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::At, 1, 17, SEC_ERANGE_CLEARED, Out::Zeroed, SEC_ERANGE_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::Same, 0, 17, SEC_ERANGE_CLEARED, Out::Zeroed, SEC_ERANGE_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::Apart, 0, SIZE_MAX, SEC_ERANGE_CLEARED, Out::Zeroed, SEC_ERANGE_CLEARED, Out::Zeroed},
    // Overlap by one byte in each direction; touching areas are apart.
    {__LINE__, false, 16, Src::At, 7, 8, SEC_EOVERLAP_CLEARED, Out::Zeroed, SEC_EOVERLAP_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::At, -7, 8, SEC_EOVERLAP_CLEARED, Out::Zeroed, SEC_EOVERLAP_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::At, 1, 2, SEC_EOVERLAP_CLEARED, Out::Zeroed, SEC_EOVERLAP_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::At, -1, 16, SEC_EOVERLAP_CLEARED, Out::Zeroed, SEC_EOVERLAP_CLEARED, Out::Zeroed},
    {__LINE__, false, 16, Src::At, 8, 8, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    {__LINE__, false, 16, Src::At, -8, 8, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    {__LINE__, false, 16, Src::At, -16, 16, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    // Nothing to copy.
    {__LINE__, false, 16, Src::Same, 0, 8, SEC_OK, Out::Untouched, SEC_OK, Out::Untouched},
    {__LINE__, false, 16, Src::Same, 0, 16, SEC_OK, Out::Untouched, SEC_OK, Out::Untouched},
    {__LINE__, false, 16, Src::Apart, 0, 0, SEC_OK, Out::Untouched, SEC_OK, Out::Untouched},
    {__LINE__, false, 16, Src::At, 1, 0, SEC_OK, Out::Untouched, SEC_OK, Out::Untouched},
    // Plain successes.
    {__LINE__, false, 16, Src::Apart, 0, 16, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    {__LINE__, false, 1, Src::Apart, 0, 1, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    {__LINE__, false, 70, Src::Apart, 0, 65, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
};

// The rows where two rules are broken at once fix the order: capacity of zero or above the limit,
// null destination, null source, count above capacity, then overlap. For example, count 17 into 16
// from an overlapping source must give SEC_ERANGE_CLEARED, not SEC_EOVERLAP_CLEARED. Only after
// these do equal pointers or a zero count succeed without a write, so a null source with count 0
// still resets the destination.
TEST(MemcpyS, DiagnosisOrderForEveryVariant)
{
    for (const NamedCopy &fn : kCopies) {
        for (const CopyCase &c : kMemcpyCases) {
            SCOPED_TRACE(testing::Message() << fn.name << ", row at line " << c.line);
            // The two column sets differ in just two rows, where dstMax is above the limit and the
            // remaining arguments are valid. Above the limit with a zero count, a null pointer or
            // an overlap, the Tc variant also returns SEC_ERANGE and writes nothing.
            if (fn.skipsUpperLimit) {
                CheckCopy(fn.fn, c, c.tcRc, c.tcOut);
            } else {
                CheckCopy(fn.fn, c, c.rc, c.out);
            }
        }
    }
}

// memmove_s: the same order without the overlap rule.
const CopyCase kMemmoveCases[] = {
    {__LINE__, false, 0, Src::Apart, 0, 0, SEC_ERANGE, Out::Untouched, 0, Out::Untouched},
    {__LINE__, false, kAboveMax, Src::Apart, 0, 4, SEC_ERANGE, Out::Untouched, 0, Out::Untouched},
    {__LINE__, true, kAboveMax, Src::Null, 0, 4, SEC_ERANGE, Out::Untouched, 0, Out::Untouched},
    {__LINE__, true, 16, Src::Null, 0, 4, SEC_EINVAL, Out::Untouched, 0, Out::Untouched},
    {__LINE__, true, 16, Src::Apart, 0, 40, SEC_EINVAL, Out::Untouched, 0, Out::Untouched},
    {__LINE__, false, 16, Src::Null, 0, 40, SEC_EINVAL_CLEARED, Out::Zeroed, 0, Out::Untouched},
    {__LINE__, false, 16, Src::At, 1, 17, SEC_ERANGE_CLEARED, Out::Zeroed, 0, Out::Untouched},
    {__LINE__, false, 16, Src::Same, 0, 16, SEC_OK, Out::Untouched, 0, Out::Untouched},
    {__LINE__, false, 16, Src::Apart, 0, 0, SEC_OK, Out::Untouched, 0, Out::Untouched},
    {__LINE__, false, 16, Src::At, 1, 16, SEC_OK, Out::Copied, 0, Out::Untouched},
    {__LINE__, false, 16, Src::At, -1, 16, SEC_OK, Out::Copied, 0, Out::Untouched},
    {__LINE__, false, 16, Src::At, 7, 8, SEC_OK, Out::Copied, 0, Out::Untouched},
    {__LINE__, false, 16, Src::At, -7, 8, SEC_OK, Out::Copied, 0, Out::Untouched},
    {__LINE__, false, 40, Src::At, -30, 40, SEC_OK, Out::Copied, 0, Out::Untouched},
    {__LINE__, false, 40, Src::At, 30, 40, SEC_OK, Out::Copied, 0, Out::Untouched},
    {__LINE__, false, 16, Src::Apart, 0, 16, SEC_OK, Out::Copied, 0, Out::Untouched},
};

// Overlap in either direction must copy correctly. With offset -30 and count 40 the last 10 source
// bytes are the first 10 of the destination, so a simple forward copy would overwrite them before
// reading them. Overlap does not excuse the other rules: count 17 into 16 at offset 1 still resets
// the destination.
TEST(MemmoveS, DiagnosisOrderAndOverlappingMoves)
{
    for (const CopyCase &c : kMemmoveCases) {
        SCOPED_TRACE(testing::Message() << "row at line " << c.line);
        CheckCopy(memmove_s, c, c.rc, c.out);
    }
}

struct FillCase {
    int line;
    bool nullDst;
    size_t dstMax;
    int fill;
    size_t count;
    int rc;
    // One number describes all outcomes: 0 for untouched, count for success, and dstMax when count
    // is too long. Count 17 with capacity 16 gives 16.
    size_t filled; // bytes from dst on that hold the fill byte afterwards
    int tcRc;
    size_t tcFilled;
};

// Unlike the copies, a capacity of 0 with count 0 succeeds, though a null destination still makes
// it SEC_ERANGE. The fills 0x141 and -1 check that only the low byte is used, giving 0x41 and
// 0xFF.
const FillCase kMemsetCases[] = {
    {__LINE__, false, 0, 0x41, 0, SEC_OK, 0, SEC_OK, 0}, // capacity 0 accepted with count 0
    {__LINE__, true, 0, 0x41, 0, SEC_ERANGE, 0, SEC_ERANGE, 0},
    {__LINE__, false, 0, 0x41, 1, SEC_ERANGE, 0, SEC_ERANGE, 0},
    {__LINE__, false, kAboveMax, 0x41, 4, SEC_ERANGE, 0, SEC_OK, 4},
    {__LINE__, true, kAboveMax, 0x41, 4, SEC_ERANGE, 0, SEC_ERANGE, 0},
    {__LINE__, false, kAboveMax, 0x41, 0, SEC_ERANGE, 0, SEC_OK, 0}, // Tc: nothing to fill is a success
    {__LINE__, true, 16, 0x41, 4, SEC_EINVAL, 0, SEC_EINVAL, 0},
    {__LINE__, true, 16, 0x41, 17, SEC_EINVAL, 0, SEC_EINVAL, 0},
    // Too long: the whole destination gets the fill byte, not zero.
    {__LINE__, false, 16, 0x41, 17, SEC_ERANGE_CLEARED, 16, SEC_ERANGE_CLEARED, 16},
    {__LINE__, false, 16, 0x141, SIZE_MAX, SEC_ERANGE_CLEARED, 16, SEC_ERANGE_CLEARED, 16},
    {__LINE__, false, 16, 0x41, 0, SEC_OK, 0, SEC_OK, 0},
    {__LINE__, false, 16, 0x41, 16, SEC_OK, 16, SEC_OK, 16},
    {__LINE__, false, SEC_MAX_LEN, 0x41, 40, SEC_OK, 40, SEC_OK, 40},
    {__LINE__, false, 64, -1, 64, SEC_OK, 64, SEC_OK, 64},
};

TEST(MemsetS, DiagnosisOrderForEveryVariant)
{
    for (const NamedFill &fn : kFills) {
        for (const FillCase &c : kMemsetCases) {
            SCOPED_TRACE(testing::Message() << fn.name << ", row at line " << c.line);
            Arena arena;
            Arena expected;
            const size_t filled = fn.skipsUpperLimit ? c.tcFilled : c.filled;
            // Passes the same int as the tested call, since memset itself converts it to unsigned
            // char. A filled of 0 leaves the pattern as it is.
            memset(expected.dst(), c.fill, filled);
            EXPECT_EQ(fn.fn(c.nullDst ? nullptr : arena.dst(), c.dstMax, c.fill, c.count),
                      fn.skipsUpperLimit ? c.tcRc : c.rc);
            // Compares the whole array, so bytes before dst and after the filled part must still
            // hold their pattern.
            EXPECT_EQ(0, memcmp(arena.bytes, expected.bytes, kArena));
        }
    }
}

// Wide copies: sizes in wide characters, resets of 4 * dstMax bytes.
using WideFn = int (*)(wchar_t *, size_t, const wchar_t *, size_t);

// One row serves two functions: rc and out for wmemcpy_s, moveRc and moveOut for wmemmove_s. Sizes
// and offsets count wide characters, not bytes.
struct WideCase {
    int line;
    bool nullDst;
    size_t dstMax;
    Src src;
    ptrdiff_t srcOffset; // in wide characters
    size_t count;
    int rc;
    Out out;
    // Differs from rc only in the two overlapping rows, offset 1 with count 2 and offset -3 with
    // count 4, which here succeed and copy.
    int moveRc; // wmemmove_s allows overlap
    Out moveOut;
};

// Count above capacity is judged before null pointers, the reverse of the byte functions. With a
// null source and count 5 into 4, the wide result is SEC_ERANGE_CLEARED, where memcpy_s gives
// SEC_EINVAL_CLEARED for the same mistake.
const WideCase kWideCases[] = {
    {__LINE__, false, 0, Src::Apart, 0, 0, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, SEC_MAX_WLEN + 1, Src::Apart, 0, 1, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, 0x20000000, Src::Null, 0, 1, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, SEC_MAX_WLEN, Src::Apart, 0, 4, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    // Count above capacity: SEC_ERANGE (not SEC_EINVAL) for a null destination.
    {__LINE__, true, 4, Src::Apart, 0, 5, SEC_ERANGE, Out::Untouched, SEC_ERANGE, Out::Untouched},
    {__LINE__, false, 4, Src::Apart, 0, 5, SEC_ERANGE_CLEARED, Out::Zeroed, SEC_ERANGE_CLEARED, Out::Zeroed},
    {__LINE__, false, 4, Src::Null, 0, 5, SEC_ERANGE_CLEARED, Out::Zeroed, SEC_ERANGE_CLEARED, Out::Zeroed},
    // The rest is the byte function's diagnosis.
    {__LINE__, true, 4, Src::Apart, 0, 2, SEC_EINVAL, Out::Untouched, SEC_EINVAL, Out::Untouched},
    {__LINE__, false, 4, Src::Null, 0, 2, SEC_EINVAL_CLEARED, Out::Zeroed, SEC_EINVAL_CLEARED, Out::Zeroed},
    {__LINE__, false, 4, Src::At, 1, 2, SEC_EOVERLAP_CLEARED, Out::Zeroed, SEC_OK, Out::Copied},
    {__LINE__, false, 4, Src::At, -3, 4, SEC_EOVERLAP_CLEARED, Out::Zeroed, SEC_OK, Out::Copied},
    {__LINE__, false, 4, Src::At, 4, 4, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
    {__LINE__, false, 4, Src::Same, 0, 4, SEC_OK, Out::Untouched, SEC_OK, Out::Untouched},
    {__LINE__, false, 4, Src::Apart, 0, 0, SEC_OK, Out::Untouched, SEC_OK, Out::Untouched},
    {__LINE__, false, 4, Src::Apart, 0, 4, SEC_OK, Out::Copied, SEC_OK, Out::Copied},
};

// The wide counterpart of CheckCopy. The destination starts at element 12 of 32, so a row may
// reach 12 characters below it and 20 from its start.
void CheckWide(WideFn fn, const WideCase &c, int rc, Out out)
{
    wchar_t arena[32];
    wchar_t apart[32];
    for (size_t i = 0; i < 32; ++i) {
        // These values need a wchar_t wider than 16 bits. No element is zero, so a reset that took
        // dstMax for a byte count would show: with dstMax 4 it would clear one character and leave
        // the next three.
        arena[i] = static_cast<wchar_t>(0x10000 + i);
        apart[i] = static_cast<wchar_t>(0x20000 + i);
    }
    wchar_t *const dst = arena + 12;
    const wchar_t *src = c.src == Src::Null ? nullptr
        : c.src == Src::Apart              ? apart
        : c.src == Src::Same               ? dst
                                           : dst + c.srcOffset;
    // Taken before the call, while the arena still holds its pattern.
    std::vector<wchar_t> expected(arena, arena + 32);
    wchar_t *const expectedDst = expected.data() + 12;
    if (out == Out::Zeroed) {
        std::fill(expectedDst, expectedDst + c.dstMax, L'\0');
    } else if (out == Out::Copied) {
        // An overlapping source is read from the snapshot rather than from the arena, keeping the
        // expected picture independent of what the tested function does.
        const wchar_t *from = c.src == Src::Apart ? apart : expectedDst + c.srcOffset;
        memmove(expectedDst, from, c.count * sizeof(wchar_t));
    }
    EXPECT_EQ(fn(c.nullDst ? nullptr : dst, c.dstMax, src, c.count), rc);
    EXPECT_EQ(0, memcmp(arena, expected.data(), sizeof(arena)));
}

TEST(WmemcpyS, DiagnosisOrderAndWideReset)
{
    for (const WideCase &c : kWideCases) {
        SCOPED_TRACE(testing::Message() << "wmemcpy_s, row at line " << c.line);
        CheckWide(wmemcpy_s, c, c.rc, c.out);
    }
    // The same rows run again for wmemmove_s, which shows that the two functions part only on
    // overlap.
    for (const WideCase &c : kWideCases) {
        SCOPED_TRACE(testing::Message() << "wmemmove_s, row at line " << c.line);
        CheckWide(wmemmove_s, c, c.moveRc, c.moveOut);
    }
}

} // namespace
