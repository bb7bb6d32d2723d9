// Narrow formatted output: the mapping of engine results to each public
// contract.
#include <cstdarg>

#include "bounded/bounded.h"
#include "bounded/internal/format_public.h"

namespace {

using quorvantis::bounded::ClearAndFail;
using quorvantis::bounded::FormatNarrow;
using quorvantis::bounded::FormatWhole;
using quorvantis::bounded::kFormatTruncated;
using quorvantis::bounded::RejectArguments;
using quorvantis::bounded::UsableDst;

// The largest count for which count + 1, the size handed to the engine, still fits an int.
constexpr size_t kMaxCount = 0x7FFFFFFE;

// The smaller of count and capacity sets the limit, and which one it is decides whether cut-off
// text is kept or cleared.
int FormatCount(char *dst, size_t dstMax, size_t count, const char *format, va_list args)
{
    // These tests come first because the sizes are narrowed to int below.
    if (format == nullptr || count > kMaxCount || !UsableDst(dst, dstMax)) {
        return RejectArguments(dst, dstMax);
    }
    // With dstMax 10, count 4 and the text "abcdef", the engine gets size 5, dst keeps "abcd" and
    // the result is -1.
    if (count < dstMax) {
        const int n = FormatNarrow(dst, static_cast<int>(count + 1), format, args);
        if (n == kFormatTruncated) {
            return -1;  // the first count characters stay
        }
        return n >= 0 ? n : ClearAndFail(dst);
    }
    // Here the capacity is the limit, so text that does not fit is a failure and dst is cleared.
    const int n = FormatNarrow(dst, static_cast<int>(dstMax), format, args);
    return n >= 0 ? n : ClearAndFail(dst);
}

int FormatTruncated(char *dst, size_t dstMax, const char *format, va_list args)
{
    if (format == nullptr || !UsableDst(dst, dstMax)) {
        return RejectArguments(dst, dstMax);
    }
    const int n = FormatNarrow(dst, static_cast<int>(dstMax), format, args);
    // Cut-off text counts as success and reports the characters kept: 7 for a dstMax of 8. Other
    // negative results still clear dst.
    if (n == kFormatTruncated) {
        return static_cast<int>(dstMax - 1);
    }
    return n >= 0 ? n : ClearAndFail(dst);
}

} // namespace

int vsprintf_s(char *dst, size_t dstMax, const char *format, va_list args)
{
    return FormatWhole(dst, dstMax, format, args);
}

int sprintf_s(char *dst, size_t dstMax, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatWhole(dst, dstMax, format, args);
    va_end(args);
    return n;
}

int vsnprintf_s(char *dst, size_t dstMax, size_t count, const char *format, va_list args)
{
    return FormatCount(dst, dstMax, count, format, args);
}

int snprintf_s(char *dst, size_t dstMax, size_t count, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatCount(dst, dstMax, count, format, args);
    va_end(args);
    return n;
}

int vsnprintf_truncated_s(char *dst, size_t dstMax, const char *format, va_list args)
{
    return FormatTruncated(dst, dstMax, format, args);
}

int snprintf_truncated_s(char *dst, size_t dstMax, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatTruncated(dst, dstMax, format, args);
    va_end(args);
    return n;
}
