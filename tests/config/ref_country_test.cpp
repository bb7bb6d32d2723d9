/*
 * Checks when CustConfig::RefCountry asks for an audio server restart, by running it against a
 * device image and reading the restart property. With a region table, the path chosen for the
 * current locale is compared with the published property, which the call leaves as it is. With a
 * CE list, the new decision is compared with useCeParam, which then takes the new value. So a
 * changed path is reported on each call, a changed CE decision once.
 */
#include <gtest/gtest.h>

#include "config/cust_config.h"
#include "tests/support/device_image.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::DeviceImage;

const char *const EXTRA_PATH_PROP = "vendor.audio.cust_extra_path";
const char *const RESTART_PROP = "vendor.hifi.watchdog.come";

class RegionTableRefCountry : public testing::Test {
protected:
    void SetUp() override
    {
        QV_REQUIRE_DEVICE_ROOT();
        // The first matching row wins, so the GB row must come first: en-GB gives "uk", and other
        // countries fall through to "normal".
        image_.RegionTable({{"all", "all", "GB", "uk"}, {"all", "all", "all", "normal"}});
        // Both rows accept any vendor country, yet one must be readable, for otherwise no row is
        // matched at all.
        image_.VendorCountry("qz/spcseas");
        image_.SetProperty("persist.sys.locale", "en-GB");
    }
    DeviceImage image_;
};

// The published path is compared with "uk". An unset or empty property counts as nothing published
// yet and asks for no restart, while "UK" does, because case matters.
struct PublishedCase {
    int line;
    const char *published; // nullptr: unset
    bool restart;
};

TEST_F(RegionTableRefCountry, RequestsARestartOnlyWhenThePublishedPathDiffers)
{
    const PublishedCase cases[] = {
        {__LINE__, nullptr, false},
        {__LINE__, "", false},
        {__LINE__, "uk", false},
        {__LINE__, "normal", true},
        {__LINE__, "UK", true},
    };
    CustConfig config;
    ASSERT_TRUE(config.useExtraPath);
    for (const PublishedCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        image_.UnsetProperty(RESTART_PROP);
        if (c.published != nullptr) {
            image_.SetProperty(EXTRA_PATH_PROP, c.published);
        } else {
            image_.UnsetProperty(EXTRA_PATH_PROP);
        }
        qvtest::LogCapture log;
        config.RefCountry();
        EXPECT_EQ(image_.PropertyOr(RESTART_PROP, "(unset)"), c.restart ? "true" : "(unset)");
        EXPECT_EQ(log.Contains("cust_extra changed restart audioserver"), c.restart);
        EXPECT_EQ(image_.PropertyOr(EXTRA_PATH_PROP, "(unset)"), c.published ? c.published : "(unset)")
            << "only the load publishes";
        EXPECT_FALSE(config.useCeParam);
    }
}

TEST_F(RegionTableRefCountry, NoticesANewLocaleOnEveryCallUntilTheNextLoad)
{
    image_.SetProperty(EXTRA_PATH_PROP, "uk");
    CustConfig config;
    config.RefCountry();
    EXPECT_EQ(image_.PropertyOr(RESTART_PROP, "(unset)"), "(unset)");
    // DE does not match the GB row and gets "normal", which differs from the published "uk". Since
    // RefCountry does not publish the new path, the second round finds the same difference again.
    image_.SetProperty("persist.sys.locale", "de-DE");
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(testing::Message() << "call " << call);
        image_.UnsetProperty(RESTART_PROP);
        config.RefCountry();
        EXPECT_EQ(image_.PropertyOr(RESTART_PROP, "(unset)"), "true");
        EXPECT_EQ(image_.PropertyOr(EXTRA_PATH_PROP, "(unset)"), "uk");
    }
}

TEST(CeRefCountry, RequestsARestartOnceWhenTheCeDecisionChanges)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.CeList({"FR", "DE"});
    image.SetProperty("persist.sys.locale", "fr-FR");
    CustConfig config;
    ASSERT_FALSE(config.useExtraPath);
    ASSERT_TRUE(config.useCeParam);

    config.RefCountry();
    EXPECT_EQ(image.PropertyOr(RESTART_PROP, "(unset)"), "(unset)") << "nothing changed yet";

    image.SetProperty("persist.sys.locale", "en-US");
    {
        qvtest::LogCapture log;
        config.RefCountry();
        EXPECT_EQ(image.PropertyOr(RESTART_PROP, "(unset)"), "true");
        EXPECT_TRUE(log.Contains("ce_country: need refresh country audio para, reset audioserver"));
        EXPECT_FALSE(config.useCeParam);
    }
    image.UnsetProperty(RESTART_PROP);
    {
        qvtest::LogCapture log;
        config.RefCountry();
        EXPECT_EQ(image.PropertyOr(RESTART_PROP, "(unset)"), "(unset)") << "the change was taken in";
        EXPECT_FALSE(log.Contains("reset audioserver"));
    }
    EXPECT_EQ(image.PropertyOr(EXTRA_PATH_PROP, "(unset)"), "(unset)");

    // The country is still US, so only this property can turn the decision back to true. The
    // restart request was cleared above, so the "true" comes from this call.
    image.SetProperty("ro.config.ce_authenticate", "1");
    config.RefCountry();
    EXPECT_EQ(image.PropertyOr(RESTART_PROP, "(unset)"), "true") << "forced CE is a change too";
    EXPECT_TRUE(config.useCeParam);
}

} // namespace
