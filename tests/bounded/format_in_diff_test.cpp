// sscanf_s beside the platform's sscanf on generated formats and inputs, over
// the conversions where both contracts agree: same result, same bytes stored.
// The reference is glibc. On another C library, inputs where a number runs
// into the next one (and can overflow a signed destination, which musl fills
// with all ones rather than saturating) are left out, and the saturation is
// checked against values stated here.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "bounded/bounded.h"

namespace {

constexpr int CONVERSIONS = 3;
// Unsigned because it is also passed through the ellipsis as the capacity argument.
constexpr unsigned SLOT = 64; // large enough for every generated token

enum Kind { DEC, UNS, HEX, OCT, INT, STR, SET, CHR, KINDS };

// Each set is paired with an alphabet drawn wholly from its members, so a token made for its own
// set can always match at least one character.
const char *const SETS[][2] = {
    {"[a-z]", "abcxyz"}, {"[^,]", "ab c9"}, {"[0-9a-f]", "09afc"}, {"[abc]", "abc"}, {"[^ ]", "q-_?"},
};

// All random choices come from one seeded engine, so adding, removing or reordering a draw changes
// every format and input that follows.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Yields 1 to maxLength characters, never an empty token.
    std::string Digits(const char *alphabet, int maxLength)
    {
        std::string s;
        int n = 1 + Below(maxLength);
        size_t size = strlen(alphabet);
        for (int i = 0; i < n; ++i) {
            s += alphabet[Below(static_cast<int>(size))];
        }
        return s;
    }

    std::string Token(Kind kind, int setIndex)
    {
        switch (kind) {
        case DEC:
            // The shift by 0 to 30 bits varies the magnitude; without it nearly all numbers would
            // have nine or ten digits.
            return std::to_string(std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(rng_) >> Below(31));
        case UNS:
            return std::to_string(std::uniform_int_distribution<uint32_t>()(rng_) >> Below(32));
        case HEX:
            return (Below(3) == 0 ? "0x" : "") + Digits("0123456789abcdefABCDEF", 8);
        case OCT:
            return Digits("01234567", 10);
        case INT: {
            // The value is not negative, so the "-%d" form below cannot produce two signs.
            int32_t v = std::uniform_int_distribution<int32_t>(0, INT32_MAX)(rng_) >> Below(31);
            char text[32];
            // The forms cover the bases that %i detects by prefix; 26 can appear as 26, 0x1a, 032
            // or -26.
            const char *forms[] = {"%d", "0x%x", "0%o", "-%d"};
            snprintf(text, sizeof(text), forms[Below(4)], v);
            return text;
        }
        case STR:
            return Digits("abcdefghijklmnopqrstuvwxyz0123456789_-", 20);
        case SET:
            return Digits(SETS[setIndex][1], 12);
        default:
            return std::string(1, "ab ,7"[Below(5)]);
        }
    }

private:
    std::mt19937 rng_;
};

struct Conversion {
    Kind kind;
    int setIndex;
    std::string text;
};

int Below(Generator &g, int n)
{
    return g.Below(n);
}

std::string ConversionText(Generator &g, Kind kind, int setIndex)
{
    // One conversion in three gets a width of 1 to 6. It is drawn for every kind, even those that
    // ignore it below.
    std::string width = Below(g, 3) == 0 ? std::to_string(1 + g.Below(6)) : "";
    // Integers go into 64-bit destinations, where both saturate alike on
    // overflow; an int destination only under a width that keeps values small.
    switch (kind) {
    // At most six characters are read under a width, so the value stays within 999999 and fits an
    // int.
    case DEC: return "%" + width + (width.empty() ? "lld" : "d");
    case UNS: return "%" + width + (width.empty() ? "llu" : "u");
    case HEX: return "%llx"; // no width: the prefix rules under a width differ
    case OCT: return "%" + width + "llo";
    case INT: return "%lli";
    case STR: return "%" + width + "s";
    case SET: return "%" + width + SETS[setIndex][0];
    default: return "%c";
    }
}

// Both sides start from the same fill, so comparing whole slots also reveals a byte that only one
// side wrote, such as a terminator or a store after a failed match.
struct Slots {
    unsigned char bytes[CONVERSIONS][SLOT];
    Slots() { memset(bytes, 0xA5, sizeof(bytes)); }
};

bool IsText(Kind kind)
{
    return kind == STR || kind == SET || kind == CHR;
}

// Ours takes a capacity after each text destination; the 2^3 shapes spelled out.
int CallOurs(const Conversion *c, const std::string &input, const std::string &format, Slots *s)
{
    void *p0 = s->bytes[0];
    void *p1 = s->bytes[1];
    void *p2 = s->bytes[2];
    const char *in = input.c_str();
    const char *f = format.c_str();
    // Bit i is set when conversion i needs a capacity. String, decimal, character gives 1 | 4 = 5,
    // so capacities follow the first and third pointers.
    unsigned mask = (IsText(c[0].kind) ? 1U : 0U) | (IsText(c[1].kind) ? 2U : 0U) | (IsText(c[2].kind) ? 4U : 0U);
    switch (mask) {
    case 0: return sscanf_s(in, f, p0, p1, p2);
    case 1: return sscanf_s(in, f, p0, SLOT, p1, p2);
    case 2: return sscanf_s(in, f, p0, p1, SLOT, p2);
    case 3: return sscanf_s(in, f, p0, SLOT, p1, SLOT, p2);
    case 4: return sscanf_s(in, f, p0, p1, p2, SLOT);
    case 5: return sscanf_s(in, f, p0, SLOT, p1, p2, SLOT);
    case 6: return sscanf_s(in, f, p0, p1, SLOT, p2, SLOT);
    default: return sscanf_s(in, f, p0, SLOT, p1, SLOT, p2, SLOT);
    }
}

// An input separator, noting in glued when it is empty.
const char *Noted(const char *separator, bool &glued)
{
    glued = glued || *separator == '\0';
    return separator;
}

TEST(SscanfSBesidePlatformSscanf, SameResultsAndStoredValues)
{
    const char *formatSeparators[] = {" ", "", ",", " ,", " :"};
    const char *inputSeparators[] = {" ", "", ",", " , ", "\t", ":"};
    Generator g(20261222);
    int agreed = 0;
    for (int round = 0; round < 20000; ++round) {
        Conversion conversions[CONVERSIONS];
        std::string format;
        std::string input = Below(g, 4) == 0 ? "  " : "";
        bool glued = false; // a token right after the one before it
        for (int i = 0; i < CONVERSIONS; ++i) {
            Conversion &c = conversions[i];
            c.kind = static_cast<Kind>(g.Below(KINDS));
            c.setIndex = g.Below(static_cast<int>(sizeof(SETS) / sizeof(SETS[0])));
            c.text = ConversionText(g, c.kind, c.setIndex);
            format += (i == 0 ? "" : formatSeparators[g.Below(5)]) + c.text;
            // Now and then a token of another kind, to provoke matching failures.
            Kind tokenKind = g.Below(8) == 0 ? static_cast<Kind>(g.Below(KINDS)) : c.kind;
            input += (i == 0 ? "" : Noted(inputSeparators[g.Below(6)], glued)) + g.Token(tokenKind, c.setIndex);
        }
        if (Below(g, 3) == 0) {
            input += " tail";
        }
        Slots ours;
        Slots theirs;
        int ourResult = CallOurs(conversions, input, format, &ours);
        int theirResult = sscanf(input.c_str(), format.c_str(), theirs.bytes[0], theirs.bytes[1], theirs.bytes[2]);
        SCOPED_TRACE(testing::Message() << "format \"" << format << "\" input \"" << input << "\"");
#if !defined(__GLIBC__)
        if (glued) {
            continue;
        }
#endif
        ASSERT_EQ(ourResult, theirResult);
        ASSERT_EQ(0, memcmp(ours.bytes, theirs.bytes, sizeof(ours.bytes)));
        agreed += ourResult > 0;
    }
    // The generator must reach successful conversions, not only failures.
    EXPECT_GT(agreed, 10000);
}

// Signed 64-bit destinations saturate on overflow, as glibc's sscanf does.
TEST(SscanfSBesidePlatformSscanf, SignedOverflowSaturates)
{
    long long a = 0;
    long long b = 0;
    EXPECT_EQ(sscanf_s("0x934e624013144260023 -99999999999999999999", "%lli%lld", &a, &b), 2);
    EXPECT_EQ(a, LLONG_MAX);
    EXPECT_EQ(b, LLONG_MIN);
}

} // namespace
