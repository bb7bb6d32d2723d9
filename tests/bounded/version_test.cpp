/*
 * Checks that the version call gives its text with or without a number pointer.
 */
#include <gtest/gtest.h>

#include "bounded/bounded.h"

TEST(GetQzVardexVersion, ReturnsTextAndStoresNumber)
{
    unsigned short number = 0;
    EXPECT_STREQ(GetQzVardexVersion(&number), "1.1.16");
    EXPECT_EQ(number, 0x0510);
    EXPECT_STREQ(GetQzVardexVersion(nullptr), "1.1.16");
}
