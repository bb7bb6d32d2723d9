// The board node a variant lays.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "tools/quorvantis/variants/variant_plan.h"

namespace {

TEST(BoardNodeBytes, SpellsTheIdentifierInTheCellsLowBytes)
{
    const struct {
        int line;
        std::string id;
        bool formed;
    } cases[] = {
        {__LINE__, "8563", true},
        {__LINE__, "0000", true},
        {__LINE__, "255255255255", true},
        {__LINE__, "12100", true},   // 1,2,10,0: a first try of 100 leaves no digit for the last cell
        {__LINE__, "2562555", true}, // 256 fits no cell, but 2,56,25,55 does
        {__LINE__, "123", false},
        {__LINE__, "2560000", false}, // no cell holds 256, and none is written 00
        {__LINE__, "00000", false},
        {__LINE__, "2552552552550", false},
        {__LINE__, "12a4", false},
        {__LINE__, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::array<uint8_t, 16> node {};
        node.fill(0xEE);
        ASSERT_EQ(qvtool::BoardNodeBytes(c.id, node), c.formed);
        if (!c.formed) {
            continue;
        }
        std::string spelt;
        for (size_t cell = 0; cell < 4; ++cell) {
            EXPECT_EQ(node[cell * 4], 0);
            EXPECT_EQ(node[cell * 4 + 1], 0);
            EXPECT_EQ(node[cell * 4 + 2], 0);
            spelt += std::to_string(node[cell * 4 + 3]);
        }
        EXPECT_EQ(spelt, c.id);
    }
}

} // namespace
