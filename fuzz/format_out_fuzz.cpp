// Drives every public formatted-output function with a format, capacities and
// arguments taken from the input. The destination ends right before an
// inaccessible page, so a write past dstMax faults; after every call the
// destination must be terminated within dstMax and the result consistent.
//
// Input: [0] function, [1..2] dstMax, [3..4] count, [5] switches,
// [6..69] eight doubles, [70] n, then n bytes of string text, then the format
// (bytes; for the wide functions 0xFF starts a raw 32-bit character).
//
// A format whose floating conversions carry size markers is run a second
// time without them (the long-double L and q stay): a double prints the same
// either way, so both runs must agree.
//
// Every non-floating argument is a pointer to text that is terminated both as
// narrow and as wide characters (or null), so whatever a conversion takes it
// takes safely. The texts live at an address whose low 32 bits are small,
// which keeps widths taken from '*' modest.
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "bounded/bounded.h"

namespace {

constexpr size_t kMaxDst = 4096;      // in characters
constexpr size_t kMaxText = 64;       // bytes of string text
constexpr size_t kMaxPercents = 16;   // each takes at most five argument slots
constexpr size_t kPointerArgs = 96;
// Longer digit runs are cut: a float with a nine-digit precision or width
// needs a work area of hundreds of megabytes, which the unit tests cover
// once; here it would only slow the run and swell the sanitizer's quarantine.
constexpr size_t kMaxDigitRun = 6;

bool IsDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

unsigned char *g_dstEnd = nullptr;    // first byte of the guard page
wchar_t *g_texts = nullptr;           // two texts of kMaxText + 4 wide characters

void *MapOrDie(void *hint, size_t size)
{
    void *p = mmap(hint, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        abort();
    }
    return p;
}

void Setup()
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t dstBytes = (kMaxDst * sizeof(wchar_t) + page - 1) / page * page;
    auto *region = static_cast<unsigned char *>(MapOrDie(nullptr, dstBytes + page));
    mprotect(region + dstBytes, page, PROT_NONE);
    g_dstEnd = region + dstBytes;
    g_texts = static_cast<wchar_t *>(MapOrDie(reinterpret_cast<void *>(uintptr_t{1} << 40), page));
}

struct Input {
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    size_t Word() { return Byte() | static_cast<size_t>(Byte()) << 8; }
};

template <class Char>
Char *PlaceDst(size_t dstMax)
{
    auto *dst = reinterpret_cast<Char *>(g_dstEnd) - dstMax;
    memset(dst, 0xA5, dstMax * sizeof(Char));
    return dst;
}

template <class Char>
bool TerminatedWithin(const Char *dst, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (dst[i] == Char(0)) {
            return true;
        }
    }
    return false;
}

#define QV_CHECK(cond)        \
    do {                      \
        if (!(cond)) {        \
            abort();          \
        }                     \
    } while (0)

int CallV(int (*fn)(char *, size_t, const char *, va_list), char *dst, size_t dstMax, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = fn(dst, dstMax, format, args);
    va_end(args);
    return n;
}

int CallSnV(char *dst, size_t dstMax, size_t count, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf_s(dst, dstMax, count, format, args);
    va_end(args);
    return n;
}

int CallWideV(wchar_t *dst, size_t dstMax, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vswprintf_s(dst, dstMax, format, args);
    va_end(args);
    return n;
}

template <class Char>
bool IsOneOf(Char c, const char *set)
{
    return c > 0 && c < 0x7F && strchr(set, static_cast<char>(c)) != nullptr;
}

// Copies format into twin (as long as format) without the size markers of
// its floating conversions other than L and q. Returns whether any were
// left out; false too for a format this plain reading of the grammar does
// not follow (a bare I, a misplaced flag...), so no twin is tried for it.
template <class Char>
bool StripFloatMarkers(const Char *format, Char *twin)
{
    size_t n = 0;
    bool stripped = false;
    for (const Char *p = format; *p != Char(0);) {
        if (*p != Char('%')) {
            twin[n++] = *p++;
            continue;
        }
        const Char *begin = p++;
        if (*p == Char('%')) {  // "%%"
            twin[n++] = *begin;
            twin[n++] = *p++;
            continue;
        }
        while (IsOneOf(*p, "-+ #0")) {
            ++p;
        }
        for (int part = 0; part < 2; ++part) {  // width, then precision after a '.'
            if (part == 1) {
                if (*p != Char('.')) {
                    break;
                }
                ++p;
            }
            if (*p == Char('*')) {
                ++p;
            }
            while (IsOneOf(*p, "0123456789")) {
                ++p;
            }
        }
        const Char *sizes = p;
        bool longDouble = false;
        for (;;) {
            if (IsOneOf(*p, "hljzZtwNLq")) {
                longDouble = longDouble || *p == Char('L') || *p == Char('q');
                ++p;
            } else if (*p == Char('I') &&
                       ((p[1] == Char('3') && p[2] == Char('2')) || (p[1] == Char('6') && p[2] == Char('4')))) {
                p += 3;
            } else {
                break;
            }
        }
        if (!IsOneOf(*p, "CEFGSXcdefgiopsux")) {
            return false;
        }
        const bool drop = !longDouble && IsOneOf(*p, "eEfFgG") && sizes != p;
        stripped = stripped || drop;
        for (const Char *q = begin; q < (drop ? sizes : p); ++q) {
            twin[n++] = *q;
        }
        twin[n++] = *p++;
    }
    twin[n] = Char(0);
    return stripped;
}

} // namespace

#define QV_D(i) d[i]
#define QV_P(i) p[i]
#define QV_8(m, o) m(o + 0), m(o + 1), m(o + 2), m(o + 3), m(o + 4), m(o + 5), m(o + 6), m(o + 7)
#define QV_32(m, o) QV_8(m, o), QV_8(m, o + 8), QV_8(m, o + 16), QV_8(m, o + 24)
// Doubles first, so they fill the floating registers; the pointers follow.
#define QV_ARGS QV_8(QV_D, 0), QV_32(QV_P, 0), QV_32(QV_P, 32), QV_32(QV_P, 64)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (g_dstEnd == nullptr) {
        Setup();
    }
    Input in{data, size};
    const uint8_t function = in.Byte() % 8;
    size_t dstMax = in.Word() % (kMaxDst + 1);
    size_t count = in.Word() % (kMaxDst + 2);
    const uint8_t switches = in.Byte();
    double d[8];
    for (double &v : d) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits |= static_cast<uint64_t>(in.Byte()) << (8 * i);
        }
        memcpy(&v, &bits, sizeof v);
    }
    setlocale(LC_ALL, (switches & 1) != 0 ? "C" : "C.UTF-8");
    const bool nullDst = (switches & 0x06) == 0x06;
    const bool nullFormat = (switches & 0x18) == 0x18;
    if ((switches & 0xE0) == 0xE0) {
        dstMax = SEC_MAX_LEN + 1;  // rejected before anything is written
    }

    // The two texts: the bytes as they are, and each byte as a wide character.
    const size_t textLength = in.Byte() % (kMaxText + 1);
    wchar_t *raw = g_texts;
    wchar_t *widened = g_texts + kMaxText + 4;
    memset(g_texts, 0, 2 * (kMaxText + 4) * sizeof(wchar_t));
    for (size_t i = 0; i < textLength; ++i) {
        const uint8_t b = in.Byte();
        reinterpret_cast<uint8_t *>(raw)[i] = b;
        widened[i] = static_cast<wchar_t>(b);
    }
    const void *pool[4] = {raw, widened, nullptr, raw + 1};
    const void *p[kPointerArgs];
    for (size_t i = 0; i < kPointerArgs; ++i) {
        p[i] = pool[(i + (textLength > 0 ? reinterpret_cast<const uint8_t *>(raw)[i % textLength] : 0)) % 4];
    }

    // The format, cut before its 17th '%'.
    const size_t formatBytes = size - in.pos;
    char *format = static_cast<char *>(malloc(formatBytes + 1));
    auto *wideFormat = static_cast<wchar_t *>(malloc((formatBytes + 1) * sizeof(wchar_t)));
    size_t n = 0;
    size_t wn = 0;
    size_t percents = 0;
    size_t widePercents = 0;
    size_t digitRun = 0;
    for (size_t i = 0; i < formatBytes; ++i) {
        const uint8_t b = data[in.pos + i];
        if (b == '%' && ++percents > kMaxPercents) {
            break;
        }
        digitRun = IsDigit(b) ? digitRun + 1 : 0;
        if (digitRun <= kMaxDigitRun) {
            format[n++] = static_cast<char>(b);
        }
    }
    format[n] = '\0';
    digitRun = 0;
    for (size_t i = 0; i < formatBytes; ++i) {
        uint32_t c = data[in.pos + i];
        if (c == 0xFF && i + 4 < formatBytes) {
            memcpy(&c, data + in.pos + i + 1, 4);
            i += 4;
        }
        if (static_cast<wchar_t>(c) == L'%' && ++widePercents > kMaxPercents) {
            break;
        }
        digitRun = IsDigit(c) ? digitRun + 1 : 0;
        if (digitRun <= kMaxDigitRun) {
            wideFormat[wn++] = static_cast<wchar_t>(c);
        }
    }
    wideFormat[wn] = L'\0';
    const char *fmt = nullFormat ? nullptr : format;
    const wchar_t *wfmt = nullFormat ? nullptr : wideFormat;

    const bool wide = function >= 6;
    const size_t limit = wide ? SEC_MAX_WLEN : SEC_MAX_LEN;
    const bool usable = !nullDst && dstMax >= 1 && dstMax <= limit;
    const size_t placed = dstMax <= kMaxDst ? dstMax : 1;  // an oversized dstMax is never written
    auto callWide = [&](wchar_t *dst, const wchar_t *f) {
        return function == 6 ? swprintf_s(dst, dstMax, f, QV_ARGS) : CallWideV(dst, dstMax, f, QV_ARGS);
    };
    auto callNarrow = [&](char *dst, const char *f) {
        switch (function) {
        case 0: return sprintf_s(dst, dstMax, f, QV_ARGS);
        case 1: return CallV(vsprintf_s, dst, dstMax, f, QV_ARGS);
        case 2: return snprintf_s(dst, dstMax, count, f, QV_ARGS);
        case 3: return CallSnV(dst, dstMax, count, f, QV_ARGS);
        case 4: return snprintf_truncated_s(dst, dstMax, f, QV_ARGS);
        default: return CallV(vsnprintf_truncated_s, dst, dstMax, f, QV_ARGS);
        }
    };
    // The same call without the floating size markers, into a copy of the
    // destination as it was: it must leave the same characters and result.
    auto sameWithoutMarkers = [&](const auto *f, auto call, const auto *dst, int firstResult) {
        using Char = std::remove_const_t<std::remove_pointer_t<decltype(f)>>;
        Char *twin = static_cast<Char *>(malloc((formatBytes + 1) * sizeof(Char)));
        if (StripFloatMarkers(f, twin)) {
            Char *twinDst = static_cast<Char *>(malloc(placed * sizeof(Char)));
            memset(twinDst, 0xA5, placed * sizeof(Char));
            QV_CHECK(call(twinDst, twin) == firstResult);
            QV_CHECK(memcmp(twinDst, dst, placed * sizeof(Char)) == 0);
            free(twinDst);
        }
        free(twin);
    };
    int result = 0;
    if (wide) {
        wchar_t *dst = nullDst ? nullptr : PlaceDst<wchar_t>(placed);
        result = callWide(dst, wfmt);
        if (usable && fmt != nullptr) {
            QV_CHECK(TerminatedWithin(dst, dstMax));
            QV_CHECK(result == -1 ? dst[0] == L'\0' : result >= 0 && static_cast<size_t>(result) < dstMax &&
                                                           dst[result] == L'\0');
            sameWithoutMarkers(wfmt, callWide, dst, result);
        }
    } else {
        char *dst = nullDst ? nullptr : PlaceDst<char>(placed);
        result = callNarrow(dst, fmt);
        const bool cut = (function == 2 || function == 3) && count < dstMax;
        if (usable && fmt != nullptr && !(cut && count > 0x7FFFFFFE)) {
            QV_CHECK(TerminatedWithin(dst, dstMax));
            if (result >= 0) {
                QV_CHECK(static_cast<size_t>(result) < dstMax && dst[result] == '\0');
                QV_CHECK(!cut || static_cast<size_t>(result) <= count);
            } else {
                QV_CHECK(result == -1);
                // A cut at count keeps count characters; nothing else survives a failure.
                QV_CHECK(dst[0] == '\0' || (cut && dst[count] == '\0'));
            }
            if (cut) {
                // Nothing is written past count + 1 characters.
                for (size_t i = count + 1; i < dstMax; ++i) {
                    QV_CHECK(static_cast<unsigned char>(dst[i]) == 0xA5);
                }
            }
            sameWithoutMarkers(fmt, callNarrow, dst, result);
        }
    }
    if (!usable || fmt == nullptr) {
        QV_CHECK(result == -1);
    }
    free(format);
    free(wideFormat);
    return 0;
}
