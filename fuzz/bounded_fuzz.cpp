// Runs the bounded memory and string functions on random arguments inside one
// arena and compares the result code and every byte of the arena with a plain
// model of the rules: the model checks them one by one and copies byte by
// byte, so any shortcut of the fast paths (merged tests, inline copies) that
// changes a result or touches a byte it should not shows up here. Reads and
// writes outside the arena are caught by AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bounded/bounded.h"

namespace {

constexpr size_t kArena = 160;

size_t Strnlen(const char *s, size_t max)
{
    size_t n = 0;
    while (n < max && s[n] != '\0') {
        ++n;
    }
    return n;
}

bool Overlap(const void *a, const void *b, size_t n)
{
    const uintptr_t x = reinterpret_cast<uintptr_t>(a);
    const uintptr_t y = reinterpret_cast<uintptr_t>(b);
    return x != y && (x < y ? x + n > y : y + n > x);
}

bool ValidMax(size_t m)
{
    return m >= 1 && m <= SEC_MAX_LEN;
}

void Move(unsigned char *d, const unsigned char *s, size_t n)
{
    std::vector<unsigned char> tmp(s, s + n);
    for (size_t i = 0; i < n; ++i) {
        d[i] = tmp[i];
    }
}

int ModelCopy(void *dv, size_t m, const void *sv, size_t n, bool move, bool tc)
{
    auto *d = static_cast<unsigned char *>(dv);
    auto *s = static_cast<const unsigned char *>(sv);
    if (tc && d && s && n >= 1 && n <= m && !Overlap(d, s, n) && d != s) {
        Move(d, s, n);
        return SEC_OK;
    }
    if (!ValidMax(m)) {
        return SEC_ERANGE;
    }
    if (!d) {
        return SEC_EINVAL;
    }
    if (!s) {
        memset(d, 0, m);
        return SEC_EINVAL_CLEARED;
    }
    if (n > m) {
        memset(d, 0, m);
        return SEC_ERANGE_CLEARED;
    }
    if (!move && Overlap(d, s, n)) {
        memset(d, 0, m);
        return SEC_EOVERLAP_CLEARED;
    }
    if (n != 0 && d != s) {
        Move(d, s, n);
    }
    return SEC_OK;
}

int ModelFill(void *dv, size_t m, int fill, size_t n, bool tc)
{
    auto *d = static_cast<unsigned char *>(dv);
    if (d && n <= m && (tc || m <= SEC_MAX_LEN)) {
        for (size_t i = 0; i < n; ++i) {
            d[i] = static_cast<unsigned char>(fill);
        }
        return SEC_OK;
    }
    if (m == 0 || m > SEC_MAX_LEN) {
        return SEC_ERANGE;
    }
    if (!d) {
        return SEC_EINVAL;
    }
    for (size_t i = 0; i < m; ++i) {
        d[i] = static_cast<unsigned char>(fill);
    }
    return SEC_ERANGE_CLEARED;
}

void CopyChars(char *d, const char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        d[i] = s[i];
    }
}

// The checks every string function starts with: capacity, destination,
// then source (which clears the destination's first character).
int ModelStringArgs(char *d, size_t m, const char *s)
{
    if (!ValidMax(m)) {
        return SEC_ERANGE;
    }
    if (!d) {
        return SEC_EINVAL;
    }
    if (!s) {
        d[0] = '\0';
        return SEC_EINVAL_CLEARED;
    }
    return SEC_OK;
}

int ModelStrcpy(char *d, size_t m, const char *s, bool errorOnly)
{
    if (const int code = ModelStringArgs(d, m, s); code != SEC_OK) {
        return code;
    }
    const size_t len = Strnlen(s, m);
    if (len == m) {
        d[0] = '\0';
        return SEC_ERANGE_CLEARED;
    }
    if (errorOnly || d == s) {
        return SEC_OK;
    }
    if (Overlap(d, s, len + 1)) {
        d[0] = '\0';
        return SEC_EOVERLAP_CLEARED;
    }
    CopyChars(d, s, len + 1);
    return SEC_OK;
}

int ModelStrncpy(char *d, size_t m, const char *s, size_t n, bool errorOnly)
{
    if (const int code = ModelStringArgs(d, m, s); code != SEC_OK) {
        return code;
    }
    if (n > SEC_MAX_LEN) {
        d[0] = '\0';
        return SEC_ERANGE_CLEARED;
    }
    if (n == 0) {
        d[0] = '\0';
        return SEC_OK;
    }
    const size_t len = n < m ? Strnlen(s, n) : Strnlen(s, m);
    if (len >= m) {
        d[0] = '\0';
        return SEC_ERANGE_CLEARED;
    }
    if (errorOnly) {
        return SEC_OK;
    }
    if (d != s && Overlap(d, s, len + 1)) {
        d[0] = '\0';
        return SEC_EOVERLAP_CLEARED;
    }
    CopyChars(d, s, len);
    d[len] = '\0';
    return SEC_OK;
}

int ModelStrcat(char *d, size_t m, const char *s, size_t n, bool counted)
{
    if (const int code = ModelStringArgs(d, m, s); code != SEC_OK) {
        return code;
    }
    if (counted && n > SEC_MAX_LEN) {
        d[0] = '\0';
        return SEC_ERANGE_CLEARED;
    }
    const size_t destLen = Strnlen(d, m);
    const bool unterminated = destLen == m;
    char *end = d + destLen;
    const size_t srcLen = counted ? Strnlen(s, n) : unterminated ? 0 : Strnlen(s, m - destLen);
    const uintptr_t D = reinterpret_cast<uintptr_t>(d);
    const uintptr_t S = reinterpret_cast<uintptr_t>(s);
    const uintptr_t E = reinterpret_cast<uintptr_t>(end);
    if ((D < S && E + srcLen >= S) || (S < D && S + srcLen >= D)) {
        d[0] = '\0';
        return unterminated && E <= S ? SEC_EINVAL_CLEARED : SEC_EOVERLAP_CLEARED;
    }
    if (d == s || destLen + srcLen >= m) {
        d[0] = '\0';
        return unterminated ? SEC_EINVAL_CLEARED : SEC_ERANGE_CLEARED;
    }
    CopyChars(end, s, srcLen);
    end[srcLen] = '\0';
    return SEC_OK;
}

enum Op {
    kMemcpy, kMemcpyAsm, kMemcpyTc, kMemmove, kMemset, kMemsetAsm, kMemsetTc,
    kStrcpy, kStrncpy, kStrcat, kStrncat, kStrcpyError, kStrncpyError, kOpCount
};

struct Args {
    Op op;
    size_t dstOff;
    bool nullDst;
    size_t srcOff;
    bool nullSrc;
    size_t dstMax;
    size_t count;
    int fill;
};

// Sizes the fuzzer may pick besides small ones: only those every function
// refuses, or (for the Tc variants) ones they trust while count stays small.
size_t PickSize(uint8_t code, size_t room, bool allowHuge)
{
    static const size_t kHuge[] = {SEC_MAX_LEN + 1, SIZE_MAX, SEC_MAX_WLEN + 1, static_cast<size_t>(1) << 32};
    if (allowHuge && code >= 0xF0) {
        return kHuge[code % 4];
    }
    return code % (room + 2); // up to one past the room: count > dstMax cases
}

int Run(const Args &a, unsigned char *arena)
{
    void *d = a.nullDst ? nullptr : arena + a.dstOff;
    const void *s = a.nullSrc ? nullptr : arena + a.srcOff;
    char *dc = static_cast<char *>(d);
    const char *sc = static_cast<const char *>(s);
    switch (a.op) {
    case kMemcpy: return memcpy_s(d, a.dstMax, s, a.count);
    case kMemcpyAsm: return memcpy_sOptAsm(d, a.dstMax, s, a.count);
    case kMemcpyTc: return memcpy_sOptTc(d, a.dstMax, s, a.count);
    case kMemmove: return memmove_s(d, a.dstMax, s, a.count);
    case kMemset: return memset_s(d, a.dstMax, a.fill, a.count);
    case kMemsetAsm: return memset_sOptAsm(d, a.dstMax, a.fill, a.count);
    case kMemsetTc: return memset_sOptTc(d, a.dstMax, a.fill, a.count);
    case kStrcpy: return strcpy_s(dc, a.dstMax, sc);
    case kStrncpy: return strncpy_s(dc, a.dstMax, sc, a.count);
    case kStrcat: return strcat_s(dc, a.dstMax, sc);
    case kStrncat: return strncat_s(dc, a.dstMax, sc, a.count);
    case kStrcpyError: return strcpy_error(dc, a.dstMax, sc);
    case kStrncpyError: return strncpy_error(dc, a.dstMax, sc, a.count);
    case kOpCount: break;
    }
    return -1;
}

int Model(const Args &a, unsigned char *arena)
{
    void *d = a.nullDst ? nullptr : arena + a.dstOff;
    const void *s = a.nullSrc ? nullptr : arena + a.srcOff;
    char *dc = static_cast<char *>(d);
    const char *sc = static_cast<const char *>(s);
    switch (a.op) {
    case kMemcpy:
    case kMemcpyAsm: return ModelCopy(d, a.dstMax, s, a.count, false, false);
    case kMemcpyTc: return ModelCopy(d, a.dstMax, s, a.count, false, true);
    case kMemmove: return ModelCopy(d, a.dstMax, s, a.count, true, false);
    case kMemset:
    case kMemsetAsm: return ModelFill(d, a.dstMax, a.fill, a.count, false);
    case kMemsetTc: return ModelFill(d, a.dstMax, a.fill, a.count, true);
    case kStrcpy: return ModelStrcpy(dc, a.dstMax, sc, false);
    case kStrncpy: return ModelStrncpy(dc, a.dstMax, sc, a.count, false);
    case kStrcat: return ModelStrcat(dc, a.dstMax, sc, 0, false);
    case kStrncat: return ModelStrcat(dc, a.dstMax, sc, a.count, true);
    case kStrcpyError: return ModelStrcpy(dc, a.dstMax, sc, true);
    case kStrncpyError: return ModelStrncpy(dc, a.dstMax, sc, a.count, true);
    case kOpCount: break;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8) {
        return 0;
    }
    Args a{};
    a.op = static_cast<Op>(data[0] % kOpCount);
    a.nullDst = data[1] % 32 == 0;
    a.dstOff = data[1] % kArena;
    a.nullSrc = data[2] % 32 == 0;
    a.srcOff = data[2] % kArena;
    const size_t room = kArena - a.dstOff;
    const bool stringOp = a.op >= kStrcpy;
    a.dstMax = PickSize(data[3], room, true);
    if (a.dstMax > room && a.dstMax <= SEC_MAX_LEN) {
        a.dstMax = room; // a capacity the caller really has
    }
    const bool hugeMax = a.dstMax > room;
    // A trusted (Tc) capacity above the limit writes count bytes: keep those in the arena.
    a.count = PickSize(data[4], hugeMax ? room - 1 : room, !hugeMax || stringOp);
    if (!stringOp) {
        // Memory functions read count bytes of the source: keep those in the arena too.
        const size_t srcRoom = kArena - a.srcOff;
        if (a.count <= a.dstMax && a.count > srcRoom) {
            a.count = srcRoom;
        }
    }
    a.fill = static_cast<int>(data[5]) | ((data[6] & 3) << 8);
    if (data[6] & 4) {
        a.fill = -a.fill;
    }

    // The arena is a heap block of its exact size, so AddressSanitizer sees any
    // access past it; the last byte stays zero so string scans end inside.
    std::vector<unsigned char> init(kArena);
    for (size_t i = 0; i < kArena; ++i) {
        init[i] = data[7 + i % (size - 7)];
    }
    init[kArena - 1] = 0;
    auto *lib = static_cast<unsigned char *>(malloc(kArena));
    auto *model = static_cast<unsigned char *>(malloc(kArena));
    memcpy(lib, init.data(), kArena);
    memcpy(model, init.data(), kArena);
    const int got = Run(a, lib);
    const int want = Model(a, model);
    if (got != want || memcmp(lib, model, kArena) != 0) {
        abort();
    }
    free(lib);
    free(model);
    return 0;
}
