/*
 * Covers two CustConfig lookups that depend on which files exist: the parameter version and the
 * path of a file under /chip_prod/etc/audio. Each table row builds its own image first and then a
 * new CustConfig, so nothing carries over between rows.
 */
#include <gtest/gtest.h>

#include "config/cust_config.h"
#include "tests/support/device_image.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::DeviceImage;

const char *const VERSION_NODE = "/proc/device-tree/korvel_audio_info/aud_param_ver";

// A null message means that the row makes no claim about the log text.
struct VersionCase {
    int line;
    const char *versionFile; // in /vendor/etc/acdbdata/, nullptr: absent
    const char *node;        // device-tree text, nullptr: absent
    std::string expected;
    const char *message;
};

// The file wins by being there, whatever it holds: an empty file gives "" and not the node's
// "1.0". Its text is returned as stored, with a trailing newline kept. "default" comes back only
// when both sources are absent.
TEST(CustConfigGetParamVersion, FileInTheRootWinsOverTheDeviceTree)
{
    QV_REQUIRE_DEVICE_ROOT();
    const VersionCase cases[] = {
        {__LINE__, "2.0", "1.0", "2.0", "param ver is 2.0 from /vendor/etc/acdbdata//audio_para_version"},
        {__LINE__, nullptr, "1.0", "1.0", "param ver is 1.0 from device-tree"},
        {__LINE__, nullptr, nullptr, "default", nullptr},
        {__LINE__, "", "1.0", "", "param ver is  from /vendor/etc/acdbdata//audio_para_version"},
        {__LINE__, "2.0\n", nullptr, "2.0\n", "from /vendor/etc/acdbdata//audio_para_version"},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        DeviceImage image;
        image.MakeDir("/vendor/etc/acdbdata");
        if (c.versionFile != nullptr) {
            image.Write("/vendor/etc/acdbdata/audio_para_version", c.versionFile);
        }
        if (c.node != nullptr) {
            // Device-tree strings end in a zero byte, so the image stores one; the expected "1.0"
            // shows that it is dropped.
            image.Write(VERSION_NODE, std::string(c.node) + '\0');
        }
        CustConfig config;
        qvtest::LogCapture log;
        EXPECT_EQ(config.GetParamVersion(), c.expected);
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(std::string("CustConfig::GetParamVersion:")));
            EXPECT_TRUE(log.Contains(c.message));
        }
        EXPECT_FALSE(c.versionFile != nullptr && log.Contains("device-tree")) << "the node was read";
    }
}

// The file to look for and the one that exists, which differ in some rows.
struct SmartpaCase {
    int line;
    const char *prefix;
    const char *present; // path made in the image, nullptr: none
    bool presentIsDir;
    const char *expected;
};

// A prefix is joined with an underscore, so "left" asks for left_fw.bin and does not fall back to
// fw.bin. A directory of the right name does not count.
TEST(CustConfigGetSmartpaRelatedPath, ReturnsTheCandidateOnlyWhenItIsARegularFile)
{
    QV_REQUIRE_DEVICE_ROOT();
    const SmartpaCase cases[] = {
        {__LINE__, "", "/chip_prod/etc/audio/pa/fw.bin", false, "/chip_prod/etc/audio/pa/fw.bin"},
        {__LINE__, "left", "/chip_prod/etc/audio/pa/left_fw.bin", false, "/chip_prod/etc/audio/pa/left_fw.bin"},
        {__LINE__, "left", "/chip_prod/etc/audio/pa/fw.bin", false, ""},
        {__LINE__, "", nullptr, false, ""},
        {__LINE__, "", "/chip_prod/etc/audio/pa/fw.bin", true, ""},
    };
    for (const SmartpaCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        DeviceImage image;
        if (c.present != nullptr && c.presentIsDir) {
            image.MakeDir(c.present);
        } else if (c.present != nullptr) {
            image.Write(c.present, "fw");
        }
        CustConfig config;
        qvtest::LogCapture log;
        EXPECT_EQ(config.GetSmartpaRelatedPath("pa", "fw.bin", c.prefix), c.expected);
        // Where "" is expected, the text searched for is just "success finalPath=", so a success
        // message with any path would fail the row.
        EXPECT_EQ(log.Contains(std::string("success finalPath=") + c.expected), *c.expected != '\0');
    }
}

// Nothing is normalized. An empty directory leaves two slashes, and the prefix goes before the
// whole name even if that holds a slash: "x" and "c/fw.bin" give "x_c/fw.bin".
TEST(CustConfigGetSmartpaRelatedPath, JoinsTheArgumentsAsPassed)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.Write("/chip_prod/etc/audio//fw.bin", "fw");
    image.Write("/chip_prod/etc/audio/a/b/x_c/fw.bin", "fw");
    CustConfig config;
    EXPECT_EQ(config.GetSmartpaRelatedPath("", "fw.bin", ""), "/chip_prod/etc/audio//fw.bin");
    EXPECT_EQ(config.GetSmartpaRelatedPath("a/b", "c/fw.bin", "x"), "/chip_prod/etc/audio/a/b/x_c/fw.bin");
}

} // namespace
