// The extra path is published while the library loads: each case loads it
// afresh in a child process and reads the property store and the log here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "tests/config/fresh_load.h"
#include "tests/support/device_image.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::DeviceImage;
using qvtest::RegionRow;

const char *const EXTRA_PATH_PROP = "vendor.audio.cust_extra_path";

// The body for cases that need only the load: the step under test has already run inside dlopen
// when this is called, and the empty string sends nothing through the pipe.
std::string LoadOnly(void *)
{
    return {};
}

// One region table and the value it must publish. The line is the row's own __LINE__, so that a
// failure inside the loop names the row.
struct PublicationCase {
    int line;
    std::vector<RegionRow> rows;
    const char *published;
};

// With the locale en-GB the GB row is chosen and gives "uk". A table with only a FR row, or with
// no rows, falls back to "normal". A matching row whose extra path is empty is still a match and
// publishes the empty text instead of "normal".
TEST(LoadTimePublication, RegionTableModePublishesTheChosenExtraPath)
{
    QV_REQUIRE_DEVICE_ROOT();
    const PublicationCase cases[] = {
        {__LINE__, {{"all", "all", "FR", "eu"}, {"all", "all", "GB", "uk"}}, "uk"},
        {__LINE__, {{"all", "all", "FR", "eu"}}, "normal"},
        {__LINE__, {}, "normal"},
        {__LINE__, {{"all", "all", "all", ""}}, ""},
    };
    for (const PublicationCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        DeviceImage image;
        image.RegionTable(c.rows);
        image.VendorCountry("qz/spcseas");
        image.SetProperty("persist.sys.locale", "en-GB");
        qvtest::LogCapture log;
        // The image and the log capture must be set up before this call, because the load-time
        // step runs in the child under the environment inherited at the fork.
        const qvtest::FreshLoadResult result = qvtest::InFreshLoad(LoadOnly);
        EXPECT_TRUE(result.exitedCleanly);
        std::string published;
        // The return value matters for the row that expects "": published starts out empty, so
        // only this check tells a property set to empty text from one never set.
        EXPECT_TRUE(image.Property(EXTRA_PATH_PROP, published));
        EXPECT_EQ(published, c.published);
        EXPECT_TRUE(log.Contains(std::string("SetAudioExtraPathProp:")));
        EXPECT_TRUE(log.Contains(std::string(": set prop cust_extra_path ") + c.published));
        EXPECT_FALSE(log.Contains("Not use extra path"));
    }
}

// Neither the locale nor a country XML makes the load publish a value when there is no region
// table; it logs that no extra path is used.
TEST(LoadTimePublication, WithoutRegionTableNothingIsPublished)
{
    const char *const bodies[] = {nullptr, "<PROJECT_GROUP><NV ID=\"GB\"/></PROJECT_GROUP>\n"};
    for (const char *body : bodies) {
        SCOPED_TRACE(body ? body : "no country XML");
        DeviceImage image;
        if (body != nullptr) {
            image.CountryXml(body);
        }
        image.SetProperty("persist.sys.locale", "en-GB");
        qvtest::LogCapture log;
        EXPECT_TRUE(qvtest::InFreshLoad(LoadOnly).exitedCleanly);
        std::string published;
        EXPECT_FALSE(image.Property(EXTRA_PATH_PROP, published));
        const std::vector<std::string> messages = log.Messages();
        // This has to hold first: the loop below checks the level of matching lines and would pass
        // if there were none.
        EXPECT_THAT(messages, testing::Contains(testing::MatchesRegex("SetAudioExtraPathProp:[0-9]+: Not use extra path")));
        for (const std::string &line : log.Lines()) {
            if (line.find("Not use extra path") != std::string::npos) {
                EXPECT_THAT(line, testing::HasSubstr(" E 0xD002562 Quorvantis: ")) << "an error line";
            }
        }
    }
}

TEST(LoadTimePublication, AFailedSetIsLoggedAsAnErrorNotAsSet)
{
    QV_REQUIRE_DEVICE_ROOT();
    const std::string tooLong(93, 'p'); // one more than a property value may hold
    DeviceImage image;
    image.RegionTable({{"all", "all", "all", tooLong}});
    image.VendorCountry("v");
    qvtest::LogCapture log;
    EXPECT_TRUE(qvtest::InFreshLoad(LoadOnly).exitedCleanly);
    std::string published;
    EXPECT_FALSE(image.Property(EXTRA_PATH_PROP, published));
    // The failure message names the full property, "set prop vendor.audio.cust_extra_path to ...",
    // so it does not contain this shorter text, which belongs to the success message.
    EXPECT_FALSE(log.Contains("set prop cust_extra_path"));
    EXPECT_TRUE(log.ContainsAt('E', std::string("SetAudioExtraPathProp:")));
    EXPECT_TRUE(log.ContainsAt('E', std::string(": set prop ") + EXTRA_PATH_PROP + " to " + tooLong + " failed"));
}

// A FIFO where the board identifier is read at load: the load must not wait
// for a writer that never comes. The node reads as too short, so only a row
// for every board applies.
TEST(LoadTimePublication, AFifoAsTheBoardIdentifierDoesNotBlockTheLoad)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.RegionTable({{"1234", "all", "all", "board"}, {"all", "all", "all", "any"}});
    image.VendorCountry("v");
    image.MakeDir("/proc/device-tree/rootparam");
    ASSERT_EQ(mkfifo((image.path() + "/proc/device-tree/rootparam/qcom,boardid").c_str(), 0600), 0);
    qvtest::LogCapture log;
    // If the load blocked on the FIFO, the alarm would end the child after 60 seconds and
    // exitedCleanly would be false.
    EXPECT_TRUE(qvtest::InFreshLoad(LoadOnly, 60).exitedCleanly);
    EXPECT_EQ(image.PropertyOr(EXTRA_PATH_PROP, "(unset)"), "any");
    EXPECT_TRUE(log.ContainsAt('E', "GetBoardId failed"));
}

// The locale changes to fr-FR after the load, so the GB row no longer fits and the second call
// must publish "eu". A value kept from the load would not follow the change.
TEST(LoadTimePublication, CallableAgainAfterLoad)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.RegionTable({{"all", "all", "GB", "uk"}, {"all", "all", "all", "eu"}});
    image.VendorCountry("v");
    image.SetProperty("persist.sys.locale", "en-GB");
    const qvtest::FreshLoadResult result = qvtest::InFreshLoad([&image](void *library) {
        image.SetProperty("persist.sys.locale", "fr-FR");
        // The function has C++ linkage, so dlsym needs its mangled name, which encodes the empty
        // parameter list.
        qvtest::Symbol<void (*)()>(library, "_Z21SetAudioExtraPathPropv")();
        return image.PropertyOr(EXTRA_PATH_PROP, "(unset)");
    });
    EXPECT_TRUE(result.exitedCleanly);
    EXPECT_EQ(result.output, "eu");
}

// Calls an exported function that rewrites a path in place, in a zero-filled buffer of size bytes.
// The size must be at least name.size() + 1, as the name is copied in with its terminator.
std::string ParamPathInChild(void *library, const char *symbol, const std::string &name, size_t size)
{
    auto exported = qvtest::Symbol<void (*)(char *, size_t)>(library, symbol);
    if (exported == nullptr) {
        return "(no symbol)";
    }
    std::string buffer(size, '\0');
    memcpy(&buffer[0], name.c_str(), name.size() + 1);
    exported(&buffer[0], buffer.size());
    // Going through c_str ends the result at the first zero byte; returning buffer itself would
    // keep the padding up to size.
    return buffer.c_str();
}

// Both functions drop "dir/" and put the base name under the root. Only GetCustParamPath adds the
// table's "uk"; GetCustXmlPath leaves the subdirectory empty, hence its two slashes.
TEST(LoadTimePublication, ExportedParamPathFollowsTheRegionTable)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.RegionTable({{"all", "all", "GB", "uk"}});
    image.VendorCountry("v");
    image.SetProperty("persist.sys.locale", "en-GB");
    image.SetProperty("ro.config.ce_authenticate", "1"); // no say in region-table mode
    image.MakeDir("/odm/etc/acdbdata");
    qvtest::LogCapture log;
    const qvtest::FreshLoadResult result = qvtest::InFreshLoad([](void *library) {
        return ParamPathInChild(library, "GetCustParamPath", "dir/audio_param.bin", 64) + "|" +
            ParamPathInChild(library, "GetCustXmlPath", "dir/audio_policy.xml", 64);
    });
    EXPECT_TRUE(result.exitedCleanly);
    EXPECT_EQ(result.output, "/odm/etc/acdbdata/uk/audio_param.bin|/odm/etc/acdbdata//audio_policy.xml");
    EXPECT_TRUE(log.Contains("CustConfig::GetParamExtraPath:"));
    EXPECT_TRUE(log.Contains(": use the extra patch config"));
    EXPECT_FALSE(log.Contains("use ce param"));
}

} // namespace
