// Every size and alignment of the inline paths, with the destination against
// a guard page and canary bytes around it, and the source ending against a
// guard page (and poisoned under AddressSanitizer wherever it does not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "bounded/bounded.h"
#include "tests/bounded/poison.h"
#include "tests/support/guard_pages.h"

namespace {

constexpr size_t kArea = 256;
constexpr unsigned char kCanary = 0xA5;
constexpr size_t kMaxCount = 65;
constexpr size_t kAlignments = 16;

// Bytes to leave between an area of n bytes and the guard page so that the
// area starts at an address that is `align` modulo 16.
size_t PadFor(const unsigned char *guard, size_t n, size_t align)
{
    return (reinterpret_cast<uintptr_t>(guard) - n - align) % kAlignments;
}

class GuardedArea {
public:
    GuardedArea() : buf_(kArea) {}
    unsigned char *begin() const { return buf_.data(); }
    unsigned char *guard() const { return buf_.data() + kArea; } // first faulting byte
    // An area of n bytes that starts at `align` modulo 16 and ends as close to
    // the guard page as that allows.
    unsigned char *Place(size_t n, size_t align) const { return guard() - n - PadFor(guard(), n, align); }

private:
    qvtest::GuardedBuffer buf_;
};

// Checks that [dst, dst + n) holds `want` and every other byte of the area
// still holds the canary.
void ExpectOnly(const GuardedArea &area, const unsigned char *dst, const unsigned char *want, size_t n)
{
    const size_t at = static_cast<size_t>(dst - area.begin());
    for (size_t i = 0; i < kArea; ++i) {
        const unsigned char expected = (i >= at && i < at + n) ? want[i - at] : kCanary;
        if (area.begin()[i] != expected) {
            ADD_FAILURE() << "byte " << static_cast<ptrdiff_t>(i - at) << " from dst is "
                          << int(area.begin()[i]) << ", expected " << int(expected);
            return;
        }
    }
}

using CopyFn = int (*)(void *, size_t, const void *, size_t);
using FillFn = int (*)(void *, size_t, int, size_t);

TEST(BoundsHarness, CopiesOfEverySizeAndAlignmentStayInBounds)
{
    const struct {
        const char *name;
        CopyFn fn;
    } copies[] = {{"memcpy_s", memcpy_s}, {"memcpy_sOptAsm", memcpy_sOptAsm}, {"memcpy_sOptTc", memcpy_sOptTc},
                  {"memmove_s", memmove_s}};
    GuardedArea dstArea;
    GuardedArea srcArea;
    for (size_t i = 0; i < kArea; ++i) {
        srcArea.begin()[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    for (const auto &copy : copies) {
        for (size_t count = 0; count <= kMaxCount; ++count) {
            for (size_t srcAlign = 0; srcAlign < kAlignments; ++srcAlign) {
                const unsigned char *src = srcArea.Place(count, srcAlign);
                qvtest::ScopedPoison before(srcArea.begin(), static_cast<size_t>(src - srcArea.begin()));
                qvtest::ScopedPoison after(src + count, static_cast<size_t>(srcArea.guard() - src - count));
                for (size_t dstAlign = 0; dstAlign < kAlignments; ++dstAlign) {
                    SCOPED_TRACE(testing::Message() << copy.name << " count " << count << " src%16 " << srcAlign
                                                    << " dst%16 " << dstAlign);
                    // dstMax is exactly count (1 for count 0, kept off the guard).
                    const size_t dstMax = count == 0 ? 1 : count;
                    unsigned char *dst = dstArea.Place(dstMax, dstAlign);
                    memset(dstArea.begin(), kCanary, kArea);
                    ASSERT_EQ(copy.fn(dst, dstMax, src, count), SEC_OK);
                    ExpectOnly(dstArea, dst, src, count);
                    if (HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

TEST(BoundsHarness, FillsOfEverySizeAndAlignmentStayInBounds)
{
    const struct {
        const char *name;
        FillFn fn;
    } fills[] = {{"memset_s", memset_s}, {"memset_sOptAsm", memset_sOptAsm}, {"memset_sOptTc", memset_sOptTc}};
    const int fillValues[] = {0, 255, -1, 256, 0x41, -256, 0x1FF, 0xA5};
    GuardedArea dstArea;
    unsigned char want[kMaxCount];
    for (const auto &fill : fills) {
        for (int value : fillValues) {
            memset(want, value, sizeof(want));
            for (size_t count = 0; count <= kMaxCount; ++count) {
                for (size_t dstAlign = 0; dstAlign < kAlignments; ++dstAlign) {
                    SCOPED_TRACE(testing::Message() << fill.name << " fill " << value << " count " << count
                                                    << " dst%16 " << dstAlign);
                    const size_t dstMax = count == 0 ? 1 : count;
                    unsigned char *dst = dstArea.Place(dstMax, dstAlign);
                    // A canary equal to the fill byte would hide stray writes.
                    memset(dstArea.begin(), kCanary, kArea);
                    if (static_cast<unsigned char>(value) == kCanary) {
                        memset(dstArea.begin(), 0x5A, kArea);
                    }
                    ASSERT_EQ(fill.fn(dst, dstMax, value, count), SEC_OK);
                    const unsigned char around = static_cast<unsigned char>(value) == kCanary ? 0x5A : kCanary;
                    const size_t at = static_cast<size_t>(dst - dstArea.begin());
                    for (size_t i = 0; i < kArea; ++i) {
                        const bool inside = i >= at && i < at + count;
                        ASSERT_EQ(dstArea.begin()[i], inside ? want[0] : around) << "byte " << i << " of the area";
                    }
                }
            }
        }
    }
}

// strcpy_s copies short strings inline: every length across the 32-byte
// boundary, every alignment, dstMax exactly len + 1 at the guard page and the
// source's terminator as the last readable byte.
TEST(BoundsHarness, StrcpyOfEveryLengthAndAlignmentStaysInBounds)
{
    GuardedArea dstArea;
    GuardedArea srcArea;
    for (size_t len = 0; len <= kMaxCount; ++len) {
        for (size_t srcAlign = 0; srcAlign < kAlignments; ++srcAlign) {
            memset(srcArea.begin(), 'q', kArea);
            char *src = reinterpret_cast<char *>(srcArea.Place(len + 1, srcAlign));
            for (size_t i = 0; i < len; ++i) {
                src[i] = static_cast<char>('a' + i % 26);
            }
            src[len] = '\0';
            qvtest::ScopedPoison after(src + len + 1,
                                       static_cast<size_t>(srcArea.guard() - reinterpret_cast<unsigned char *>(src)) -
                                           len - 1);
            for (size_t dstAlign = 0; dstAlign < kAlignments; ++dstAlign) {
                SCOPED_TRACE(testing::Message() << "len " << len << " src%16 " << srcAlign << " dst%16 " << dstAlign);
                unsigned char *dst = dstArea.Place(len + 1, dstAlign);
                memset(dstArea.begin(), kCanary, kArea);
                ASSERT_EQ(strcpy_s(reinterpret_cast<char *>(dst), len + 1, src), SEC_OK);
                ExpectOnly(dstArea, dst, reinterpret_cast<unsigned char *>(src), len + 1);
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

// The copies measure their source 16 bytes at a time: every length across
// several blocks, every alignment, capacities and counts on both sides of the
// length, and the source ending against the guard page, terminated or not.
TEST(BoundsHarness, StringScansOfEveryLengthAndAlignmentStopInTime)
{
    GuardedArea srcArea;
    char dst[kArea];
    for (size_t len = 0; len <= 80; ++len) {
        for (size_t srcAlign = 0; srcAlign < kAlignments; ++srcAlign) {
            for (bool terminated : {true, false}) {
                const size_t readable = terminated ? len + 1 : len;
                if (readable == 0) {
                    continue;
                }
                memset(srcArea.begin(), 'q', kArea);
                char *src = reinterpret_cast<char *>(srcArea.Place(readable, srcAlign));
                memset(src, 'a' + static_cast<int>(len % 26), len);
                if (terminated) {
                    src[len] = '\0';
                }
                const size_t behind =
                    static_cast<size_t>(srcArea.guard() - reinterpret_cast<unsigned char *>(src)) - readable;
                qvtest::ScopedPoison after(src + readable, behind);
                // Capacities and counts at most `readable`: no scan may need a byte more.
                for (size_t limit : {readable - 1, readable}) {
                    if (limit == 0) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message() << "len " << len << " src%16 " << srcAlign << " limit " << limit
                                                    << (terminated ? "" : " unterminated"));
                    const bool fits = len < limit;
                    EXPECT_EQ(strcpy_s(dst, limit, src), fits ? SEC_OK : SEC_ERANGE_CLEARED);
                    EXPECT_EQ(strlen(dst), fits ? len : 0U);
                    // Counted: the count bounds the scan, and the capacity lies above it.
                    const size_t taken = std::min(len, limit);
                    EXPECT_EQ(strncpy_s(dst, limit + 1, src, limit), SEC_OK);
                    EXPECT_EQ(std::string(dst), std::string(src, taken));
                    // The capacity bounds the scan, and the count lies above it.
                    EXPECT_EQ(strncpy_s(dst, limit, src, limit + 7), fits ? SEC_OK : SEC_ERANGE_CLEARED);
                    EXPECT_EQ(strlen(dst), fits ? len : 0U);
                }
                if (terminated) {
                    // A large capacity: the terminator alone ends the scan, and it is
                    // the last byte before the guard page.
                    ASSERT_EQ(strcpy_s(dst, sizeof(dst), src), SEC_OK) << "len " << len << " src%16 " << srcAlign;
                    ASSERT_EQ(strncpy_s(dst, sizeof(dst), src, sizeof(dst) - 1), SEC_OK);
                    ASSERT_EQ(std::string(dst), std::string(src));
                }
                // Every count below a large capacity: the scan stops at the count even
                // where a terminator follows within the same block.
                for (size_t count = 1; count <= readable; ++count) {
                    ASSERT_EQ(strncpy_s(dst, sizeof(dst), src, count), SEC_OK) << "len " << len << " count " << count;
                    ASSERT_EQ(std::string(dst), std::string(src, std::min(len, count)))
                        << "len " << len << " src%16 " << srcAlign << " count " << count;
                }
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

// Unterminated data ending at a guard page: every length scan must stop at
// the stated capacity or count.
TEST(BoundsHarness, UnterminatedDataIsNotReadPastTheLimit)
{
    qvtest::GuardedBuffer src(16);
    memset(src.data(), 'x', 16);
    qvtest::GuardedBuffer dst(16);
    memset(dst.data(), 'y', 16);
    char *d = dst.chars();

    EXPECT_EQ(strcpy_s(d, 16, src.chars()), SEC_ERANGE_CLEARED);
    EXPECT_EQ(strcpy_error(d, 16, src.chars()), SEC_ERANGE_CLEARED);
    EXPECT_EQ(strncpy_s(d, 16, src.chars(), 16), SEC_ERANGE_CLEARED);
    EXPECT_EQ(strncpy_s(d, 16, src.chars(), 100), SEC_ERANGE_CLEARED);
    EXPECT_EQ(strncpy_error(d, 16, src.chars(), 16), SEC_ERANGE_CLEARED);
    EXPECT_EQ(strncpy_s(d, 16, src.chars(), 15), SEC_OK);
    EXPECT_EQ(std::string(d), std::string(15, 'x'));

    // A destination without terminator ends at its guard page too.
    memset(d, 'y', 16);
    EXPECT_EQ(strcat_s(d, 16, "a"), SEC_EINVAL_CLEARED);
    memset(d, 'y', 16);
    EXPECT_EQ(strncat_s(d, 16, "a", 1), SEC_EINVAL_CLEARED);
    memset(d, 'y', 16);
    EXPECT_EQ(strncat_s(d, 16, src.chars(), 16), SEC_EINVAL_CLEARED);

    qvtest::GuardedBuffer wide(8 * sizeof(wchar_t));
    wchar_t *w = reinterpret_cast<wchar_t *>(wide.data());
    std::fill(w, w + 8, L'w');
    wchar_t wd[8] = {};
    EXPECT_EQ(wcscpy_s(wd, 8, w), SEC_ERANGE_CLEARED);
    EXPECT_EQ(wcsncpy_s(wd, 8, w, 8), SEC_ERANGE_CLEARED);
    EXPECT_EQ(wcsncpy_s(wd, 8, w, 5), SEC_OK);
    EXPECT_EQ(std::wstring(wd), std::wstring(5, L'w'));
    EXPECT_EQ(wcscat_s(w, 8, L"a"), SEC_EINVAL_CLEARED);
}

} // namespace
