#include <cstring>

#include "bounded/bounded.h"
#include "bounded/internal/diagnose.h"
#include "bounded/internal/inline_mem.h"
#include "bounded/internal/platform_call.h"

namespace qb = quorvantis::bounded;

namespace {

// Sizes the speed variants handle without calling the platform function.
constexpr size_t kInlineCopy = qb::kSecCopySmallMax;
constexpr size_t kInlineFill = 32;

// The copy may run when 1 <= count <= dstMax (dstMax also within limit for
// all but the Tc variant), both pointers are set and the areas are apart.
// count - 1 < dstMax covers the first two tests at once; a distance of at
// least count between the pointers states "s + count <= d or d + count <= s",
// and equal pointers fail it. The tests are grouped so that the compiler
// emits few, well-predicted branches: every instruction here shows on the
// successful path.
template <bool testLimit>
inline bool SecCopyMayRun(const void *dst, size_t dstMax, const void *src, size_t count)
{
    const uintptr_t d = qb::SecAddr(dst);
    const uintptr_t s = qb::SecAddr(src);
    return ((count - 1 < dstMax) & (!testLimit || dstMax <= SEC_MAX_LEN)) && (qb::SecAddrDistance(d, s) >= count) &&
        ((d != 0) & (s != 0));
}

// The ordered diagnosis of a copy that did not take the fast path.
SEC_COLD int SecMemcpyDiagnose(void *dst, size_t dstMax, const void *src, size_t count)
{
    const int code = qb::SecCheckCopyArgs(dst, dstMax, src, count);
    if (code != SEC_OK) {
        return code;
    }
    if (qb::SecAreasOverlap(dst, src, count)) {
        return qb::SecResetMemory(dst, dstMax, SEC_EOVERLAP_CLEARED);
    }
    return SEC_OK; // count == 0 or dst == src: nothing to copy
}

// memmove_s off its successful path: the checks it shares with memcpy_s, and
// SEC_OK without moving for count == 0 or dst == src.
SEC_COLD int SecMemmoveDiagnose(void *dst, size_t dstMax, const void *src, size_t count)
{
    return qb::SecCheckCopyArgs(dst, dstMax, src, count);
}

SEC_COLD int SecMemsetDiagnose(void *dst, size_t dstMax, int fill)
{
    if (!qb::SecIsValidMax(dstMax, SEC_MAX_LEN)) {
        return SEC_ERANGE;
    }
    if (dst == nullptr) {
        return SEC_EINVAL;
    }
    // Every other call took the fast path, so count > dstMax here. The whole
    // destination gets the fill byte, not zero.
    memset(dst, fill, dstMax);
    return SEC_ERANGE_CLEARED;
}

// The successful path of memcpy_s and its speed variants, inlined into each.
template <bool testLimit, bool inlineSmall>
__attribute__((always_inline)) inline int SecMemcpy(void *dst, size_t dstMax, const void *src, size_t count)
{
    if (SEC_LIKELY(SecCopyMayRun<testLimit>(dst, dstMax, src, count))) {
        if (inlineSmall && count <= kInlineCopy) {
            qb::SecCopySmall(dst, src, count);
        } else {
            qb::SecPlatformMemcpy(dst, src, count);
        }
        return SEC_OK;
    }
    return SecMemcpyDiagnose(dst, dstMax, src, count);
}

// The successful path of memset_s and its speed variants, inlined into each.
template <bool testLimit, bool inlineSmall>
__attribute__((always_inline)) inline int SecMemset(void *dst, size_t dstMax, int fill, size_t count)
{
    if (SEC_LIKELY((dst != nullptr) & (count <= dstMax) & (!testLimit || dstMax <= SEC_MAX_LEN))) {
        if (inlineSmall && count - 1 < kInlineFill) { // 1 <= count <= 32; 0 wraps past it
            qb::SecFillSmall(dst, static_cast<unsigned char>(fill), count);
        } else if (!inlineSmall || count != 0) {
            qb::SecPlatformMemset(dst, fill, count);
        }
        return SEC_OK;
    }
    return SecMemsetDiagnose(dst, dstMax, fill);
}

} // namespace

#if defined(SEC_PLATFORM_GOT_CALL)
// On aarch64 the tests of the successful paths of memcpy_s, memmove_s and
// memset_s are one chain of conditional compares ending in one branch: each
// ccmp compares only while every test before it held, and otherwise sets the
// flags that fail the next test, so the branch taken to the diagnosis means
// "some test failed". The compiler emits a compare and a branch per test
// instead. ~SEC_MAX_LEN is 0xffffffff80000000, a logical immediate: tst with
// it sets Z exactly when dstMax <= SEC_MAX_LEN.
static_assert(SEC_MAX_LEN == 0x7FFFFFFFUL, "the tst immediates below are ~SEC_MAX_LEN");

SEC_HOT_ENTRY int memcpy_s(void *dst, size_t dstMax, const void *src, size_t count)
{
    // The tests of SecCopyMayRun<true>, in flags: dstMax <= SEC_MAX_LEN (eq),
    // count - 1 < dstMax (lo), |dst - src| >= count (hs), dst and src set (ne).
    __asm__ goto("sub x16, %[count], #1\n\t"
                 "subs x17, %[dst], %[src]\n\t"
                 "cneg x17, x17, mi\n\t"
                 "tst %[dstMax], #0xffffffff80000000\n\t"
                 "ccmp x16, %[dstMax], #2, eq\n\t"
                 "ccmp x17, %[count], #0, lo\n\t"
                 "ccmp %[dst], #0, #4, hs\n\t"
                 "ccmp %[src], #0, #4, ne\n\t"
                 "b.eq %l[diagnose]"
                 :
                 : [dst] "r"(dst), [dstMax] "r"(dstMax), [src] "r"(src), [count] "r"(count)
                 : "x16", "x17", "cc"
                 : diagnose);
    qb::SecPlatformMemcpy(dst, src, count);
    return SEC_OK;
diagnose:
    return SecMemcpyDiagnose(dst, dstMax, src, count);
}
#else
SEC_HOT_ENTRY int memcpy_s(void *dst, size_t dstMax, const void *src, size_t count)
{
    return SecMemcpy<true, false>(dst, dstMax, src, count);
}
#endif

SEC_HOT_ENTRY int memcpy_sOptAsm(void *dst, size_t dstMax, const void *src, size_t count)
{
    return SecMemcpy<true, true>(dst, dstMax, src, count);
}

SEC_HOT_ENTRY int memcpy_sOptTc(void *dst, size_t dstMax, const void *src, size_t count)
{
    // The caller vouches for dstMax: the upper limit is not tested here.
    return SecMemcpy<false, true>(dst, dstMax, src, count);
}

#if defined(SEC_PLATFORM_GOT_CALL)
SEC_HOT_ENTRY int memmove_s(void *dst, size_t dstMax, const void *src, size_t count)
{
    // dstMax <= SEC_MAX_LEN (eq), count - 1 < dstMax (lo), dst != src, dst
    // and src set (ne).
    __asm__ goto("sub x16, %[count], #1\n\t"
                 "tst %[dstMax], #0xffffffff80000000\n\t"
                 "ccmp x16, %[dstMax], #2, eq\n\t"
                 "ccmp %[dst], %[src], #4, lo\n\t"
                 "ccmp %[dst], #0, #4, ne\n\t"
                 "ccmp %[src], #0, #4, ne\n\t"
                 "b.eq %l[diagnose]"
                 :
                 : [dst] "r"(dst), [dstMax] "r"(dstMax), [src] "r"(src), [count] "r"(count)
                 : "x16", "cc"
                 : diagnose);
    qb::SecPlatformMemmove(dst, src, count);
    return SEC_OK;
diagnose:
    return SecMemmoveDiagnose(dst, dstMax, src, count);
}
#else
SEC_HOT_ENTRY int memmove_s(void *dst, size_t dstMax, const void *src, size_t count)
{
    // All tests of the successful path at once, as for memcpy_s; overlap is allowed.
    if (SEC_LIKELY((count - 1 < dstMax) & (dstMax <= SEC_MAX_LEN) & (dst != src) &
                   ((dst != nullptr) & (src != nullptr)))) {
        qb::SecPlatformMemmove(dst, src, count);
        return SEC_OK;
    }
    return SecMemmoveDiagnose(dst, dstMax, src, count);
}
#endif

#if defined(SEC_PLATFORM_GOT_CALL)
SEC_HOT_ENTRY int memset_s(void *dst, size_t dstMax, int fill, size_t count)
{
    // dstMax <= SEC_MAX_LEN (eq), count <= dstMax (ls), dst set (ne).
    __asm__ goto("tst %[dstMax], #0xffffffff80000000\n\t"
                 "ccmp %[count], %[dstMax], #2, eq\n\t"
                 "ccmp %[dst], #0, #4, ls\n\t"
                 "b.eq %l[diagnose]"
                 :
                 : [dst] "r"(dst), [dstMax] "r"(dstMax), [count] "r"(count)
                 : "cc"
                 : diagnose);
    qb::SecPlatformMemset(dst, fill, count);
    return SEC_OK;
diagnose:
    return SecMemsetDiagnose(dst, dstMax, fill);
}
#else
SEC_HOT_ENTRY int memset_s(void *dst, size_t dstMax, int fill, size_t count)
{
    return SecMemset<true, false>(dst, dstMax, fill, count);
}
#endif

SEC_HOT_ENTRY int memset_sOptAsm(void *dst, size_t dstMax, int fill, size_t count)
{
    return SecMemset<true, true>(dst, dstMax, fill, count);
}

SEC_HOT_ENTRY int memset_sOptTc(void *dst, size_t dstMax, int fill, size_t count)
{
    // The caller vouches for dstMax: the upper limit is not tested here.
    return SecMemset<false, true>(dst, dstMax, fill, count);
}
