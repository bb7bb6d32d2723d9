#ifndef QUORVANTIS_TESTS_SUPPORT_REQUIRES_DEVICE_ROOT_H
#define QUORVANTIS_TESTS_SUPPORT_REQUIRES_DEVICE_ROOT_H

#include <gtest/gtest.h>

// Skips the current test when the library was built without the mapping of
// device paths into QUORVANTIS_ROOT: such a test would read the host's own
// /odm, /proc/device-tree and so on. QV_TEST_DEVICE_ROOT is set by the build.
#define QV_REQUIRE_DEVICE_ROOT()                                                                            \
    do {                                                                                                    \
        if (!QV_TEST_DEVICE_ROOT) {                                                                         \
            GTEST_SKIP() << "the device-root mapping is compiled out (QUORVANTIS_DEVICE_ROOT=OFF), so "     \
                            "device paths cannot be taken inside a test image";                            \
        }                                                                                                   \
    } while (0)

#endif
