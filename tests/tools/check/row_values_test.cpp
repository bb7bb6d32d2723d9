/*
 * Checks three predicates on region-table values against fixed inputs: paths that leave the
 * parameter root, countries a locale can give, and the wildcard "all" in the wrong case. The first
 * two tests share ValueCase and trace each entry's source line, so a failure points at its entry.
 * The third needs no expected value, as it loops over matching and non-matching words separately.
 */
#include <gtest/gtest.h>

#include "tools/quorvantis/check/row_values.h"
#include "tools/quorvantis/output/json_writer.h"

namespace {

struct ValueCase {
    int line;
    const char *value;
    bool expected;
};

TEST(CheckRules, ExtraPathsThatLeaveTheParameterRoot)
{
    // Any ".." step counts, even in "eu/..", which only returns to the root, and so does a control
    // character such as a newline or 0x7F.
    const ValueCase cases[] = {
        {__LINE__, "uk", false},
        {__LINE__, "eu/fr", false},
        {__LINE__, "", false},
        {__LINE__, "a..b", false}, // a name, not a step up
        {__LINE__, "..", true},
        {__LINE__, "../../../../etc", true},
        {__LINE__, "eu/../..", true},
        {__LINE__, "eu/..", true},
        {__LINE__, "/etc", true},
        {__LINE__, "uk\n", true},
        {__LINE__, "u\x7Fk", true},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(qvtool::LeavesParamRoot(c.value), c.expected);
    }
}

TEST(CheckRules, CountriesALocaleYields)
{
    const ValueCase cases[] = {
        {__LINE__, "GB", true}, {__LINE__, "419", true}, {__LINE__, "gb", false}, {__LINE__, "Gb", false},
        {__LINE__, "GBR", false}, {__LINE__, "G", false}, {__LINE__, "", false}, {__LINE__, "Hans", false},
        {__LINE__, "41", false},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_EQ(qvtool::IsLocaleCountry(c.value), c.expected);
    }
}

TEST(CheckRules, MiscasedWildcards)
{
    for (const char *miscased : {"ALL", "All", "aLl"}) {
        EXPECT_TRUE(qvtool::IsMiscasedWildcard(miscased)) << miscased;
    }
    for (const char *other : {"all", "al", "BALL", "8563", ""}) {
        EXPECT_FALSE(qvtool::IsMiscasedWildcard(other)) << other;
    }
}

} // namespace
