/*
 * Checks how CustConfig::Init settles on a mode and how the CE decision behind it is taken. A
 * region table that applies sets useExtraPath and ends the matter. Otherwise GetCeParamFlag says
 * yes if the ro.config.ce_authenticate switch is "1" or if the locale's country is on the list
 * that ParseCeCountrys reads. Tests of Init fill the image before they make the object, because
 * the constructor runs it; what is changed afterwards reaches only direct calls.
 */
#include <gtest/gtest.h>

#include "config/cust_config.h"
#include "tests/support/device_image.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::DeviceImage;

TEST(CustConfigInit, RegionTableWinsWhateverTheCeSwitchSays)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    // The CE side would say yes twice over here, through the switch at 1 and through CN being both
    // on the list and in the locale. A false useCeParam can therefore come only from the region
    // table taking precedence.
    image.CountryXml(qvtest::RegionTableXml({{"all", "all", "all", "x"}}) +
                     "<PROJECT_GROUP><NV ID=\"CN\"/></PROJECT_GROUP>\n");
    image.SetProperty("ro.config.ce_authenticate", "1");
    image.SetProperty("persist.sys.locale", "zh-Hans-CN");
    qvtest::LogCapture log;
    CustConfig config;
    EXPECT_TRUE(config.isInited);
    EXPECT_TRUE(config.useExtraPath);
    EXPECT_FALSE(config.useCeParam);
    // A switch at 1 makes the CE decision log a line naming the property, so its absence shows
    // that the decision was skipped, not merely that its answer was dropped.
    EXPECT_FALSE(log.Contains("ce_authenticate")) << "the CE decision ran";
}

TEST(CustConfigInit, WithoutCountryXmlTakesTheCeDecision)
{
    DeviceImage image;
    image.SetProperty("ro.config.ce_authenticate", "1");
    CustConfig config;
    EXPECT_FALSE(config.useExtraPath);
    EXPECT_TRUE(config.useCeParam);
}

TEST(CustConfigInit, SecondCallChangesNothing)
{
    DeviceImage image;
    image.SetProperty("ro.config.ce_authenticate", "1");
    CustConfig config;
    // Both inputs are turned round after construction, so a second full run would set useExtraPath
    // and clear useCeParam. The old values below show that Init keeps its first result.
    image.SetProperty("ro.config.ce_authenticate", "0");
    image.RegionTable({{"all", "all", "all", "x"}});
    config.Init();
    EXPECT_FALSE(config.useExtraPath);
    EXPECT_TRUE(config.useCeParam);
}

struct SwitchCase {
    int line;
    const char *value;
    bool forced;
};

TEST(CustConfigGetCeParamFlag, OnlyTheSingleDigitOneForcesCe)
{
    // The value is compared as text and not read as a number, so "01" and "1 " fail although both
    // would parse as 1.
    const SwitchCase cases[] = {
        {__LINE__, "1", true},   {__LINE__, "true", false}, {__LINE__, "01", false},
        {__LINE__, "1 ", false}, {__LINE__, "0", false},    {__LINE__, "", false},
    };
    DeviceImage image; // no country XML: only the switch can decide
    // One object serves all rows, which works because GetCeParamFlag reads the property again on
    // each call.
    CustConfig config;
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": \"" << c.value << "\"");
        image.SetProperty("ro.config.ce_authenticate", c.value);
        qvtest::LogCapture log;
        EXPECT_EQ(config.GetCeParamFlag(), c.forced);
        EXPECT_EQ(log.Contains("ro.config.ce_authenticate is 1 to use ce param"), c.forced);
    }
}

struct LocaleCase {
    int line;
    const char *locale; // nullptr: property unset
    bool ce;
};

TEST(CustConfigGetCeParamFlag, CountryOnTheListSelectsCeExactly)
{
    QV_REQUIRE_DEVICE_ROOT();
    // The country is the text after the last hyphen, so a bare "CN" counts as one, while "en-"
    // gives an empty country that is not on the list. Case matters: "cn" does not match the listed
    // CN.
    const LocaleCase cases[] = {
        {__LINE__, "zh-Hans-CN", true}, {__LINE__, "fr-FR", true},   {__LINE__, "zh-Hans-cn", false},
        {__LINE__, "en-US", false},     {__LINE__, "CN", true},      {__LINE__, "en-", false},
        {__LINE__, nullptr, false},
    };
    DeviceImage image;
    image.CeList({"CN", "FR"});
    CustConfig config;
    for (const LocaleCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << (c.locale ? c.locale : "(unset)"));
        if (c.locale != nullptr) {
            image.SetProperty("persist.sys.locale", c.locale);
        } else {
            // The rows share one image, so without this the locale of the row before would still
            // be set.
            image.UnsetProperty("persist.sys.locale");
        }
        EXPECT_EQ(config.GetCeParamFlag(), c.ce);
    }
}

TEST(CustConfigGetCeParamFlag, ChangesNoField)
{
    DeviceImage image;
    CustConfig config;
    // The switch goes on only after construction, so Init has already left the field false. The
    // direct call answers true and stores nothing; keeping the answer is up to the caller.
    image.SetProperty("ro.config.ce_authenticate", "1");
    EXPECT_TRUE(config.GetCeParamFlag());
    EXPECT_FALSE(config.useCeParam);
}

TEST(CustConfigParseCeCountrys, AppendsTheIdsInDocumentOrder)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.CeList({"DE", "FR"});
    CustConfig config;
    // The entry put in beforehand shows that the ids are appended: a caller that reuses a vector
    // collects the old and the new ones together.
    std::vector<std::string> countries = {"kept"};
    EXPECT_EQ(config.ParseCeCountrys(countries), 0);
    EXPECT_EQ(countries, (std::vector<std::string> {"kept", "DE", "FR"}));
}

TEST(CustConfigParseCeCountrys, EmptyListLeavesCeToTheSwitch)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.CeList({});
    image.SetProperty("persist.sys.locale", "fr-FR");
    CustConfig config;
    std::vector<std::string> countries;
    // A list without entries is still a list and returns 0, unlike a missing one, which returns
    // -1. The locale's FR then has nothing to match.
    EXPECT_EQ(config.ParseCeCountrys(countries), 0);
    EXPECT_TRUE(countries.empty());
    EXPECT_FALSE(config.GetCeParamFlag());
    image.SetProperty("ro.config.ce_authenticate", "1");
    EXPECT_TRUE(config.GetCeParamFlag());
}

TEST(CustConfigParseCeCountrys, EntryWithoutIdEndsTheListWithAFailure)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    // XML attribute names are case-sensitive, so the second entry, with its lower-case id, has no
    // ID. Reading ends there: FR has been taken, and IT is never reached.
    image.CountryXml("<PROJECT_GROUP><NV ID=\"FR\"/><NV id=\"DE\"/><NV ID=\"IT\"/></PROJECT_GROUP>\n");
    image.SetProperty("persist.sys.locale", "fr-FR");
    CustConfig config;
    qvtest::LogCapture log;
    std::vector<std::string> countries;
    EXPECT_EQ(config.ParseCeCountrys(countries), -1);
    // What was read before the failure stays in the vector, so a caller has to look at the result
    // before it uses the contents. GetCeParamFlag does: FR matches the locale below, and the
    // answer is still false.
    EXPECT_EQ(countries, std::vector<std::string> {"FR"});
    EXPECT_TRUE(log.Contains("CustConfig::ParseCeCountrys:"));
    EXPECT_TRUE(log.Contains(": get id node value fail"));
    EXPECT_FALSE(config.GetCeParamFlag()) << "a broken list selects nothing";
}

TEST(CustConfigParseCeCountrys, NoListIsAFailure)
{
    // No file at all and a file without a PROJECT_GROUP end the same way, with -1 and the same
    // message.
    const char *const bodies[] = {nullptr, "<PATH_GROUP/>\n"};
    for (const char *body : bodies) {
        SCOPED_TRACE(body ? body : "no country XML");
        DeviceImage image;
        if (body != nullptr) {
            image.CountryXml(body);
        }
        CustConfig config;
        // Starting the capture here leaves out whatever the constructor's own Init has logged.
        qvtest::LogCapture log;
        std::vector<std::string> countries;
        EXPECT_EQ(config.ParseCeCountrys(countries), -1);
        EXPECT_TRUE(log.Contains("get project_group node fail"));
    }
}

} // namespace
