// Floating conversions through both engines: size markers that mean nothing
// to a double, and the conditions under which the library's own rendering
// must give way to the platform's.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "bounded/bounded.h"

namespace {

constexpr size_t kBuf = 128;

// One conversion through both engines; a shape with '*' takes width 9 and
// precision 2 from the arguments.
struct Formatted {
    int narrowResult;
    std::string narrow;
    int wideResult;
    std::wstring wide;
};

Formatted FormatBoth(const std::string &format, bool stars, double value)
{
    char narrow[kBuf];
    wchar_t wide[kBuf];
    const std::wstring wideFormat(format.begin(), format.end());
    Formatted out{};
    if (stars) {
        out.narrowResult = sprintf_s(narrow, kBuf, format.c_str(), 9, 2, value);
        out.wideResult = swprintf_s(wide, kBuf, wideFormat.c_str(), 9, 2, value);
    } else {
        out.narrowResult = sprintf_s(narrow, kBuf, format.c_str(), value);
        out.wideResult = swprintf_s(wide, kBuf, wideFormat.c_str(), value);
    }
    out.narrow = narrow;
    out.wide = wide;
    return out;
}

TEST(FormatOutFloat, SizeMarkersLeaveADoubleAsWithout)
{
    const char *const markers[] = {"I32", "I64", "h", "hh", "l", "ll", "j", "z", "Z", "t", "w", "N", "hI32", "I64I32"};
    // Flags, width and precision in front of the marker; '*' takes arguments.
    const char *const shapes[] = {"", "5.2", "-+12.3", "#08.0", " .1", "*.*", "*5.*3"};
    // A conversion that ends the format is read differently from one
    // followed by text, so both stand in every row.
    const char *const tails[] = {"", "|"};
    const double values[] = {1.0, -2.5, 6.02214076e23};
    for (const char *marker : markers) {
        for (const char *shape : shapes) {
            for (const char letter : std::string("eEfFgG")) {
                for (const char *tail : tails) {
                    for (const double value : values) {
                        const bool stars = std::string(shape).find('*') != std::string::npos;
                        const std::string plain = std::string("%") + shape + letter + tail;
                        const std::string marked = std::string("%") + shape + marker + letter + tail;
                        SCOPED_TRACE(testing::Message() << '"' << marked << "\" of " << value);
                        const Formatted expected = FormatBoth(plain, stars, value);
                        const Formatted actual = FormatBoth(marked, stars, value);
                        ASSERT_GT(expected.narrowResult, 0);
                        EXPECT_EQ(actual.narrowResult, expected.narrowResult);
                        EXPECT_EQ(actual.narrow, expected.narrow);
                        EXPECT_EQ(actual.wideResult, expected.wideResult);
                        EXPECT_TRUE(actual.wide == expected.wide);
                        EXPECT_TRUE(expected.wide == std::wstring(expected.narrow.begin(), expected.narrow.end()));
                    }
                }
            }
        }
    }
}

} // namespace
