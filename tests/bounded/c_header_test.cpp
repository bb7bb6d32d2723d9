/*
 * Has a C function copy, append and check the version, then checks its return codes from C++.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "bounded/bounded.h"

extern "C" int QvBoundedCallFromC(char *out, size_t outMax);

TEST(BoundedHeader, UsableFromC)
{
    char out[3];
    EXPECT_EQ(QvBoundedCallFromC(out, sizeof(out)), SEC_OK);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(QvBoundedCallFromC(out, 2), SEC_ERANGE_CLEARED);
}
