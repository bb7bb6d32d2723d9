/*
 * Checks the bounded string functions against tables that each describe one call per row and run
 * for char and, except for the error reporters, for wchar_t too. A row is turned into two
 * identical arenas: the function works on one, the expected change is applied to the other, and
 * both are compared in full, so a stray write near the destination or into the source fails the
 * row. Return codes are compared as well, which fixes the order in which problems are diagnosed.
 * Cases that differ between the character types, the tokenizers and the line reader on standard
 * input have tests of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bounded/bounded.h"
#include "tests/support/temp_dir.h"

namespace {

// Sentinels for the tables, mapped to the limit of the character type.
constexpr size_t kLimit = SIZE_MAX - 1;
constexpr size_t kAboveLimit = SIZE_MAX - 2;

// The limits of the two character types are different constants, so a shared row names them
// symbolically. Other numbers pass through: 8 stays 8, while kAboveLimit becomes SEC_MAX_LEN + 1
// for char and SEC_MAX_WLEN + 1 for wchar_t.
template <typename Char>
size_t Resolve(size_t n)
{
    const size_t limit = sizeof(Char) == 1 ? SEC_MAX_LEN : SEC_MAX_WLEN;
    return n == kLimit ? limit : n == kAboveLimit ? limit + 1 : n;
}

// Apart is a separate array that cannot overlap the destination. At places the source inside the
// destination's own arena, which the overlap rows need.
enum class Src { Null, Apart, At };
// Untouched expects both arenas exactly as they were set up, which also serves for successful
// calls that have nothing to write.
enum class Out { Untouched, Reset, Holds };

// One call of a copy or concatenation: the destination's initial string (or
// unterminated when null), where the source lies and what it holds, and the
// expected result. Offsets are in characters from dst, inside one arena.
struct StrCase {
    // Filled with __LINE__, so a failure message leads straight to the row in its table.
    int line;
    bool nullDst;
    // When null, the destination keeps its 'x' filler and has no terminator within dstMax.
    const char *dstInit;
    size_t dstMax;
    Src src;
    // Used with Src::At alone and may be negative. -4 starts the source four characters before the
    // destination.
    ptrdiff_t srcOffset;
    const char *srcText; // null: an unterminated run of 'u'
    size_t count;
    int rc;
    Out out;
    const char *holds; // the destination's string for Out::Holds
};

// The destination has 40 cells before it and 56 after. The longest row copies 47 characters and a
// terminator, 48 cells, so even that leaves filler behind it to reveal a write past the end. New
// rows must keep offset plus length within these bounds.
constexpr size_t kArena = 96;
constexpr size_t kDstAt = 40;

template <typename Char>
struct StrArena {
    Char cells[kArena];
    Char apart[kArena];
    // Points into this object's own cells, so a copied arena would still point into the original.
    // That is why the expected arena is built again from the row.
    Char *dst = cells + kDstAt;

    explicit StrArena(const StrCase &c)
    {
        // The filler has no zero in it, so a function that misses its bound keeps running through
        // filler instead of stopping by luck.
        std::fill(cells, cells + kArena, Char('x'));
        std::fill(apart, apart + kArena, Char('u'));
        if (c.dstInit != nullptr) {
            Put(dst, c.dstInit);
        }
        // The source is written after the destination and may overwrite part of it. With offset -4
        // and "abcd", the source's terminator lands on dst[0]. A row with Src::At and no text
        // reads what the cells already hold, such as the 'x' filler. A row with Src::Null must
        // have no text, as there is nowhere to put it.
        if (c.srcText != nullptr) {
            Put(Source(c), c.srcText);
        }
    }
    Char *Source(const StrCase &c)
    {
        return c.src == Src::Null ? nullptr : c.src == Src::Apart ? apart : dst + c.srcOffset;
    }
    static void Put(Char *at, const char *text)
    {
        size_t i = 0;
        for (; text[i] != '\0'; ++i) {
            // Going through unsigned char keeps a byte above 0x7F positive when it is widened to
            // wchar_t.
            at[i] = static_cast<Char>(static_cast<unsigned char>(text[i]));
        }
        at[i] = Char(0);
    }
};

// Runs fn on the row and compares both whole arenas with what the row expects:
// a reset changes dst[0] only, a success the destination string only.
template <typename Char, typename Fn>
void CheckString(Fn fn, const StrCase &c)
{
    StrArena<Char> arena(c);
    // Starts out identical to the first arena, so just the effect the row expects has to be
    // applied to it.
    StrArena<Char> expected(c);
    if (c.out == Out::Reset) {
        expected.dst[0] = Char(0);
    } else if (c.out == Out::Holds) {
        StrArena<Char>::Put(expected.dst, c.holds);
    }
    // The arena exists even when null is passed, so the comparison still proves that nothing was
    // written to the source.
    Char *dst = c.nullDst ? nullptr : arena.dst;
    EXPECT_EQ(fn(dst, Resolve<Char>(c.dstMax), arena.Source(c), Resolve<Char>(c.count)), c.rc);
    // Comparing all cells covers the characters behind the new terminator too. After "abc" is
    // copied with dstMax 8, dst[4] to dst[7] must still be filler.
    EXPECT_EQ(0, memcmp(arena.cells, expected.cells, sizeof(arena.cells)));
    EXPECT_EQ(0, memcmp(arena.apart, expected.apart, sizeof(arena.apart)));
}

// The table is taken by reference to array so that its length is deduced and a new row runs
// without further changes.
template <typename Char, typename Fn, size_t N>
void RunTable(const char *name, Fn fn, const StrCase (&table)[N])
{
    for (const StrCase &c : table) {
        SCOPED_TRACE(testing::Message() << name << ", row at line " << c.line);
        CheckString<Char>(fn, c);
    }
}

// strcpy_s and wcscpy_s (count unused).
const StrCase kCopyCases[] = {
    {__LINE__, false, "old", 0, Src::Apart, 0, "abc", 0, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, false, "old", kAboveLimit, Src::Apart, 0, "abc", 0, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, true, "old", kAboveLimit, Src::Null, 0, nullptr, 0, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, true, "old", 8, Src::Apart, 0, "abc", 0, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, true, "old", 8, Src::Null, 0, nullptr, 0, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, false, "old", 8, Src::Null, 0, nullptr, 0, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    // Fit: dstMax - 1 characters fit, dstMax do not (no truncation).
    {__LINE__, false, "old", 8, Src::Apart, 0, "abcdefg", 0, SEC_OK, Out::Holds, "abcdefg"},
    {__LINE__, false, "old", 8, Src::Apart, 0, "abcdefgh", 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::Apart, 0, nullptr, 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 1, Src::Apart, 0, "", 0, SEC_OK, Out::Holds, ""},
    {__LINE__, false, "old", 1, Src::Apart, 0, "a", 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", kLimit, Src::Apart, 0, "abc", 0, SEC_OK, Out::Holds, "abc"},
    // Same pointer: success without writing when it fits.
    {__LINE__, false, "abcd", 8, Src::At, 0, "abcd", 0, SEC_OK, Out::Untouched, nullptr},
    {__LINE__, false, nullptr, 8, Src::At, 0, nullptr, 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    // Overlap: the source's terminator just before dst is apart, at dst it overlaps.
    {__LINE__, false, "old", 8, Src::At, -5, "abcd", 0, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "old", 8, Src::At, -4, "abcd", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::At, 3, "abc", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 4, Src::At, 4, "abc", 0, SEC_OK, Out::Holds, "abc"},
    {__LINE__, false, "old", 8, Src::At, 1, "abc", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    // Longer than the inline path.
    {__LINE__, false, "old", 48, Src::Apart, 0, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJK", 0, SEC_OK,
     Out::Holds, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJK"},
};

// The rows fix the order of the checks: a bad dstMax wins over null pointers, and a null
// destination wins over a null source, since there is then nothing to reset. For overlap, the
// terminator counts as well: "abc" writes dst[0] to dst[3], so a source at offset 3 collides and
// one at offset 4 does not.
TEST(StrcpyS, DiagnosisOrderFitAndOverlap)
{
    // The lambda drops the count, which gives the uncounted function the same signature as the
    // counted ones.
    RunTable<char>("strcpy_s", [](char *d, size_t m, const char *s, size_t) { return strcpy_s(d, m, s); },
                   kCopyCases);
    RunTable<wchar_t>(
        "wcscpy_s", [](wchar_t *d, size_t m, const wchar_t *s, size_t) { return wcscpy_s(d, m, s); }, kCopyCases);
}

// strncpy_s and wcsncpy_s.
const StrCase kCountedCopyCases[] = {
    {__LINE__, false, "old", 0, Src::Apart, 0, "abc", 3, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, false, "old", kAboveLimit, Src::Apart, 0, "abc", 3, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, true, "old", 8, Src::Null, 0, nullptr, 3, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, true, "old", 8, Src::Apart, 0, "abc", kAboveLimit, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, false, "old", 8, Src::Null, 0, nullptr, kAboveLimit, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::Apart, 0, "abc", kAboveLimit, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::Apart, 0, "abc", kLimit, SEC_OK, Out::Holds, "abc"},
    // count 0 stores the empty string: a success.
    {__LINE__, false, "old", 8, Src::Apart, 0, "abc", 0, SEC_OK, Out::Holds, ""},
    {__LINE__, false, "old", 8, Src::At, 1, "abc", 0, SEC_OK, Out::Holds, ""},
    // count < dstMax truncates; count >= dstMax needs the whole string to fit.
    {__LINE__, false, "old", 5, Src::Apart, 0, "abcdef", 3, SEC_OK, Out::Holds, "abc"},
    {__LINE__, false, "old", 5, Src::Apart, 0, "abcdef", 10, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 5, Src::Apart, 0, "abcd", 10, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "old", 5, Src::Apart, 0, "abcd", 5, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "old", 5, Src::Apart, 0, "abcde", 5, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 5, Src::Apart, 0, "abcde", 4, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "old", 5, Src::Apart, 0, nullptr, 4, SEC_OK, Out::Holds, "uuuu"},
    {__LINE__, false, "old", 5, Src::Apart, 0, nullptr, 5, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    // Overlap of the len + 1 characters in each direction.
    {__LINE__, false, "old", 8, Src::At, -4, "abc", 8, SEC_OK, Out::Holds, "abc"},
    {__LINE__, false, "old", 8, Src::At, -3, "abc", 8, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::At, 3, "abc", 8, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::At, 4, "abc", 8, SEC_OK, Out::Holds, "abc"},
    {__LINE__, false, "old", 8, Src::At, -6, "abcdef", 2, SEC_OK, Out::Holds, "ab"},
};

// An oversized count is diagnosed last, after both pointers: with a null source the result is
// SEC_EINVAL_CLEARED, otherwise SEC_ERANGE_CLEARED. With dstMax 5 and "abcde", count 4 stores
// "abcd", while count 5 asks for the whole string and its terminator, six cells, and fails.
// Overlap is judged on what is copied: count 2 from offset -6 stays clear of the destination
// although the full source reaches it.
TEST(StrncpyS, DiagnosisOrderTruncationAndOverlap)
{
    RunTable<char>("strncpy_s", strncpy_s, kCountedCopyCases);
    RunTable<wchar_t>("wcsncpy_s", wcsncpy_s, kCountedCopyCases);
}

// These calls give different results for the two character types, so they cannot be rows of the
// shared table.
TEST(StrncpyS, SamePointerCutsNarrowButLeavesWideAlone)
{
    char narrow[8] = "abcde";
    EXPECT_EQ(strncpy_s(narrow, sizeof(narrow), narrow, 3), SEC_OK);
    EXPECT_STREQ(narrow, "abc");
    // The cut writes a single terminator at index 3 and leaves what lies behind it alone.
    EXPECT_EQ(narrow[4], 'e');

    wchar_t wide[8] = L"abcde";
    EXPECT_EQ(wcsncpy_s(wide, 8, wide, 3), SEC_OK);
    EXPECT_STREQ(wide, L"abcde");

    // Same pointer but the string does not fit: reset in both.
    char full[4] = {'a', 'b', 'c', 'd'};
    // No terminator lies within the 4 cells and the count is not below dstMax, so there is no room
    // to end the string.
    EXPECT_EQ(strncpy_s(full, 4, full, 4), SEC_ERANGE_CLEARED);
    EXPECT_EQ(full[0], '\0');
    wchar_t wfull[4] = {L'a', L'b', L'c', L'd'};
    EXPECT_EQ(wcsncpy_s(wfull, 4, wfull, 4), SEC_ERANGE_CLEARED);
    EXPECT_EQ(wfull[0], L'\0');
}

// strcat_s and wcscat_s (count unused).
const StrCase kCatCases[] = {
    {__LINE__, false, "ab", 0, Src::Apart, 0, "cd", 0, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, false, "ab", kAboveLimit, Src::Apart, 0, "cd", 0, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, true, "ab", 8, Src::Null, 0, nullptr, 0, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, false, "ab", 8, Src::Null, 0, nullptr, 0, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::Apart, 0, "cd", 0, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "", 8, Src::Apart, 0, "", 0, SEC_OK, Out::Holds, ""},
    {__LINE__, false, "ab", kLimit, Src::Apart, 0, "cd", 0, SEC_OK, Out::Holds, "abcd"},
    // The joined string needs dstMax characters: fits; dstMax + 1: does not.
    {__LINE__, false, "abc", 8, Src::Apart, 0, "defg", 0, SEC_OK, Out::Holds, "abcdefg"},
    {__LINE__, false, "abc", 8, Src::Apart, 0, "defgh", 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "abc", 8, Src::Apart, 0, nullptr, 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    // Unterminated destination.
    {__LINE__, false, nullptr, 8, Src::Apart, 0, "a", 0, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, nullptr, 8, Src::At, 8, "a", 0, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, nullptr, 8, Src::At, 3, "a", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, nullptr, 8, Src::At, 0, nullptr, 0, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    // Source as destination, and sources touching the written area.
    {__LINE__, false, "ab", 8, Src::At, 0, "ab", 0, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::At, 1, "b", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::At, 4, "cd", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::At, 5, "cd", 0, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "ab", 8, Src::At, -3, "cd", 0, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "ab", 8, Src::At, -2, "c", 0, SEC_OK, Out::Holds, "abc"},
    {__LINE__, false, "ab", 8, Src::At, -1, "c", 0, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
};

// An unterminated destination gives SEC_EINVAL_CLEARED, unless a different source starts inside
// its dstMax characters: offset 3 of 8 is an overlap, offset 8 is not. Appending "cd" to "ab"
// writes dst[2] to dst[4], so a source at offset 4 collides and one at offset 5 is fine. A source
// equal to a terminated destination reports a range error, not an overlap.
TEST(StrcatS, DiagnosisOrderFitAndOverlap)
{
    RunTable<char>("strcat_s", [](char *d, size_t m, const char *s, size_t) { return strcat_s(d, m, s); },
                   kCatCases);
    RunTable<wchar_t>(
        "wcscat_s", [](wchar_t *d, size_t m, const wchar_t *s, size_t) { return wcscat_s(d, m, s); }, kCatCases);
}

// strncat_s and wcsncat_s.
const StrCase kCountedCatCases[] = {
    {__LINE__, false, "ab", 0, Src::Apart, 0, "cd", 2, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, true, "ab", 8, Src::Apart, 0, "cd", kAboveLimit, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, false, "ab", 8, Src::Null, 0, nullptr, kAboveLimit, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::Apart, 0, "cd", kAboveLimit, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::Apart, 0, "cd", kLimit, SEC_OK, Out::Holds, "abcd"},
    {__LINE__, false, "ab", 8, Src::Apart, 0, "cdefgh", 3, SEC_OK, Out::Holds, "abcde"},
    {__LINE__, false, "ab", 8, Src::Apart, 0, nullptr, 5, SEC_OK, Out::Holds, "abuuuuu"},
    {__LINE__, false, "ab", 8, Src::Apart, 0, nullptr, 6, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::Apart, 0, "cdefghij", 6, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    // count 0 on a terminated destination changes nothing.
    {__LINE__, false, "ab", 8, Src::Apart, 0, "cd", 0, SEC_OK, Out::Untouched, nullptr},
    {__LINE__, false, nullptr, 8, Src::Apart, 0, "cd", 0, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    // A source below an unterminated destination that runs into it.
    {__LINE__, false, nullptr, 8, Src::At, -2, nullptr, 5, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, nullptr, 8, Src::At, -2, nullptr, 1, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, nullptr, 8, Src::At, -4, "abc", 2, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::At, 0, "ab", 1, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "ab", 8, Src::At, 4, "cdef", 1, SEC_OK, Out::Holds, "abc"},
    {__LINE__, false, "ab", 8, Src::At, 3, "cdef", 1, SEC_EOVERLAP_CLEARED, Out::Reset, nullptr},
};

// The count limits both the room needed and the overlap. Two characters plus 5 plus the terminator
// fill dstMax 8, and a count of 6 is one too many. With count 1, "ab" grows through dst[2] and
// dst[3], so a source at offset 4 passes and one at offset 3 does not. Below an unterminated
// destination at offset -2, count 5 runs into it and gives an overlap, while count 1 stops short
// and the missing terminator is reported.
TEST(StrncatS, DiagnosisOrderCountAndOverlap)
{
    RunTable<char>("strncat_s", strncat_s, kCountedCatCases);
    RunTable<wchar_t>("wcsncat_s", wcsncat_s, kCountedCatCases);
}

// strcpy_error / strncpy_error: the codes of a parameter problem, never a copy.
const StrCase kCopyErrorCases[] = {
    {__LINE__, false, "old", 0, Src::Apart, 0, "abc", 2, SEC_ERANGE, Out::Untouched, nullptr},
    {__LINE__, true, "old", 8, Src::Apart, 0, "abc", 2, SEC_EINVAL, Out::Untouched, nullptr},
    {__LINE__, false, "old", 8, Src::Null, 0, nullptr, 2, SEC_EINVAL_CLEARED, Out::Reset, nullptr},
    {__LINE__, false, "old", 8, Src::Apart, 0, "abc", 2, SEC_OK, Out::Untouched, nullptr},
    {__LINE__, false, "old", 8, Src::Apart, 0, "", 2, SEC_OK, Out::Untouched, nullptr},
    {__LINE__, false, "old", 8, Src::At, 1, "abc", 2, SEC_OK, Out::Untouched, nullptr}, // no overlap test
    {__LINE__, false, "old", 4, Src::Apart, 0, "abcd", 4, SEC_ERANGE_CLEARED, Out::Reset, nullptr},
};

// One table serves both functions although strcpy_error ignores the count, so its rows are chosen
// to give the same result with and without it. Calls where the count matters follow separately.
TEST(CopyError, ReportsWithoutCopying)
{
    RunTable<char>("strcpy_error", [](char *d, size_t m, const char *s, size_t) { return strcpy_error(d, m, s); },
                   kCopyErrorCases);
    RunTable<char>("strncpy_error", strncpy_error, kCopyErrorCases);

    char dst[8] = "old";
    // Count 0 is the one success here that writes: it stores the empty string, whereas the
    // successful rows of the table leave the destination alone.
    EXPECT_EQ(strncpy_error(dst, 8, "abc", 0), SEC_OK);
    EXPECT_EQ(dst[0], '\0');
    EXPECT_EQ(strncpy_error(dst, 8, "abc", SEC_MAX_LEN + 1), SEC_ERANGE_CLEARED);
    // The calls above have cleared the string, so it is restored with its terminator before the
    // next check for an unchanged destination.
    memcpy(dst, "old", 4);
    EXPECT_EQ(strncpy_error(dst, 4, "abcdef", 3), SEC_OK); // strnlen(src, count) < dstMax
    EXPECT_STREQ(dst, "old");
    // Without a count the whole source is measured. Its 6 characters do not fit into 4, although
    // the first 3 did in the call above.
    EXPECT_EQ(strcpy_error(dst, 4, "abcdef"), SEC_ERANGE_CLEARED);
    EXPECT_EQ(dst[0], '\0');
}

// Also yields a writable copy, which a tokenizer needs because it ends tokens inside the text. The
// texts here are ASCII, so the plain cast gives the same value in both types.
template <typename Char>
std::basic_string<Char> Widen(const char *s)
{
    std::basic_string<Char> out;
    for (; *s != '\0'; ++s) {
        out.push_back(static_cast<Char>(*s));
    }
    return out;
}

// Splits text at delim and lists every token, then checks the final context.
template <typename Char, typename Fn>
std::vector<std::string> Tokens(Fn fn, const char *text, const char *delim)
{
    std::basic_string<Char> buf = Widen<Char>(text);
    const std::basic_string<Char> d = Widen<Char>(delim);
    Char *context = nullptr;
    std::vector<std::string> out;
    // The text is passed once. Later calls pass null and continue from the context, which is why
    // the same variable goes into each of them.
    for (Char *tok = fn(buf.data(), d.c_str(), &context); tok != nullptr; tok = fn(nullptr, d.c_str(), &context)) {
        std::string narrow;
        // Tokens are narrowed again so that one expected list can be compared for both character
        // types.
        for (Char *p = tok; *p != Char(0); ++p) {
            narrow.push_back(static_cast<char>(*p));
        }
        out.push_back(narrow);
    }
    // After the last token the context rests on the terminator, and stays.
    EXPECT_EQ(context, buf.data() + buf.size());
    EXPECT_EQ(fn(nullptr, d.c_str(), &context), nullptr);
    EXPECT_EQ(context, buf.data() + buf.size());
    return out;
}

TEST(StrtokS, SplitsAtAnyDelimiter)
{
    using V = std::vector<std::string>;
    // Runs of delimiters, also at either end, give no empty tokens: ",,a,,b," yields two. The
    // delimiter string is a set of characters, so " ;" splits at a space or a semicolon, and an
    // empty set returns the text whole.
    const struct {
        int line;
        const char *text;
        const char *delim;
        V tokens;
    } cases[] = {
        {__LINE__, ",,a,,b,", ",", V{"a", "b"}},
        {__LINE__, "", ",", V{}},
        {__LINE__, ",,,", ",", V{}},
        {__LINE__, "abc", ",", V{"abc"}},
        {__LINE__, "abc", "", V{"abc"}},
        {__LINE__, "a b;c ;; d", " ;", V{"a", "b", "c", "d"}},
        {__LINE__, "key=value", "=", V{"key", "value"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row at line " << c.line);
        EXPECT_EQ(Tokens<char>(strtok_s, c.text, c.delim), c.tokens);
        EXPECT_EQ(Tokens<wchar_t>(wcstok_s, c.text, c.delim), c.tokens);
    }
}

TEST(StrtokS, NullArgumentsChangeNothing)
{
    char text[] = "a,b";
    // Points into the middle of the text as a recognisable value, so that a refused call that
    // still moves the context is noticed.
    char *context = text + 1;
    EXPECT_EQ(strtok_s(text, nullptr, &context), nullptr);
    EXPECT_EQ(context, text + 1);
    EXPECT_EQ(strtok_s(text, ",", nullptr), nullptr);
    EXPECT_STREQ(text, "a,b");
    context = nullptr;
    // With neither a text nor a saved position there is nothing to continue from.
    EXPECT_EQ(strtok_s(nullptr, ",", &context), nullptr);
    EXPECT_EQ(context, nullptr);

    // The context alone carries the state: two splits interleave.
    char first[] = "1,2";
    char second[] = "x;y";
    char *c1 = nullptr;
    char *c2 = nullptr;
    // Had the position been kept in a shared static as in strtok, the second split would replace
    // the first and the third call would not return "2".
    EXPECT_STREQ(strtok_s(first, ",", &c1), "1");
    EXPECT_STREQ(strtok_s(second, ";", &c2), "x");
    EXPECT_STREQ(strtok_s(nullptr, ",", &c1), "2");
    EXPECT_STREQ(strtok_s(nullptr, ";", &c2), "y");
}

// gets_s reads the process's standard input, so each case points stdin at a file.
class GetsS : public testing::Test {
protected:
    // The redirection lasts for the process, so each test sets its own input first. A failed
    // assertion here leaves this helper but not the calling test.
    void UseInput(const std::string &text)
    {
        ASSERT_NE(freopen(dir_.WriteFile("input", text).c_str(), "r", stdin), nullptr);
    }
    qvtest::TempDir dir_;
};

TEST_F(GetsS, StripsLineEndsAndKeepsTheRestOfLongLines)
{
    // With 8 bytes of buffer a call takes at most 7 bytes and a terminator. "second" and its LF
    // are exactly 7, so the LF is still consumed in the same call and no empty line appears after
    // it.
    UseInput("first\r\nsecond\n\r\n\nmid\rcr\nlonger line\nlast");
    char buf[8];
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf);
    EXPECT_STREQ(buf, "first");
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf);
    EXPECT_STREQ(buf, "second");
    // An empty line returns the buffer, not null, which is how callers tell it from the end of the
    // input.
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf); // the line and its LF fill the buffer
    EXPECT_STREQ(buf, "mid\rcr");             // only trailing line ends go
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf); // 7 bytes of an over-long line
    EXPECT_STREQ(buf, "longer ");
    // The rest of the long line stays in the stream and comes back as if it were a line of its
    // own.
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf);
    EXPECT_STREQ(buf, "line");
    // The last line has no line end and is still delivered; null follows on the next call.
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf);
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(gets_s(buf, sizeof(buf)), nullptr);
}

TEST_F(GetsS, RefusesBadArgumentsWithoutReading)
{
    UseInput("line\n");
    // Known contents show that the refusals write nothing, not even an empty string.
    char buf[8] = "keep";
    EXPECT_EQ(gets_s(nullptr, 8), nullptr);
    EXPECT_EQ(gets_s(buf, 0), nullptr);
    EXPECT_EQ(gets_s(buf, SEC_MAX_LEN + 1), nullptr);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(gets_s(buf, sizeof(buf)), buf); // the line is still there
    EXPECT_STREQ(buf, "line");
}

TEST_F(GetsS, EmptyInputReturnsNull)
{
    UseInput("");
    char buf[8];
    EXPECT_EQ(gets_s(buf, sizeof(buf)), nullptr);
}

} // namespace
