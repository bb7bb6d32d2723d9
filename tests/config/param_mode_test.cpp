// The mode the library's path steps take, as the tool asks for it: built
// from the same source, since the function is hidden in the library.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/cust_config.h"
#include "config/param_mode.h"
#include "tests/support/device_image.h"
#include "tests/support/requires_device_root.h"

namespace {

using quorvantis::ParamMode;
using qvtest::DeviceImage;

TEST(DecideParamMode, FollowsTheOrderOfThePathSteps)
{
    QV_REQUIRE_DEVICE_ROOT();
    const struct {
        int line;
        void (*plant)(const DeviceImage &);
        ParamMode mode;
        const char *subDir;
    } cases[] = {
        {__LINE__, [](const DeviceImage &image) { image.RegionTable({{"all", "all", "all", "uk"}}); },
         ParamMode::REGION_TABLE, ""},
        {__LINE__, [](const DeviceImage &image) { image.SetProperty("ro.config.ce_authenticate", "1"); }, ParamMode::CE,
         "ce"},
        {__LINE__, [](const DeviceImage &image) { image.VendorCountry("unicomiot/cn"); }, ParamMode::VENDOR_COUNTRY,
         "telecomiot"},
        {__LINE__, [](const DeviceImage &image) { image.VendorCountry("demo/gcf"); }, ParamMode::DEFAULT, "normal"},
        {__LINE__, [](const DeviceImage &) {}, ParamMode::DEFAULT, "normal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        const DeviceImage image;
        c.plant(image);
        CustConfig config;
        const quorvantis::ParamModeDecision decision = quorvantis::DecideParamMode(config);
        EXPECT_EQ(decision.mode, c.mode);
        EXPECT_EQ(decision.subDir, c.subDir);
        if (decision.mode != ParamMode::REGION_TABLE) {
            EXPECT_EQ(config.GetParamExtraPath(), c.subDir);
        }
    }
}

// The region-table mode is the flag Init fixed, not a fresh read of the XML.
TEST(DecideParamMode, RegionTableModeOutlivesTheXml)
{
    QV_REQUIRE_DEVICE_ROOT();
    const DeviceImage image;
    image.RegionTable({{"all", "all", "all", "uk"}});
    CustConfig config;
    std::filesystem::remove(image.path() + "/chip_prod/etc/audio/ce_country/ce_country.xml");
    EXPECT_EQ(quorvantis::DecideParamMode(config).mode, ParamMode::REGION_TABLE);
}

// Outside that mode each decision stores the CE decision, as the path steps do.
TEST(DecideParamMode, StoresTheCeDecision)
{
    QV_REQUIRE_DEVICE_ROOT();
    const DeviceImage image;
    CustConfig config;
    image.SetProperty("ro.config.ce_authenticate", "1");
    EXPECT_EQ(quorvantis::DecideParamMode(config).mode, ParamMode::CE);
    EXPECT_TRUE(config.useCeParam);
    image.SetProperty("ro.config.ce_authenticate", "0");
    EXPECT_EQ(quorvantis::DecideParamMode(config).mode, ParamMode::DEFAULT);
    EXPECT_FALSE(config.useCeParam);
}

} // namespace
