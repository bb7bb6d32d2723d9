/*
 * Checks how CustConfig picks a subdirectory for parameter files and joins it with the parameter
 * root and a base name, first on local objects and then through the exported functions that
 * rewrite a caller's buffer. A region table, where a test uses one, is written before the
 * CustConfig is constructed. The vendor country and the CE property may change between calls on
 * one object, and the next call follows them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "bounded/bounded.h"
#include "config/cust_config.h"
#include "tests/support/device_image.h"
#include "tests/support/guard_pages.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::DeviceImage;

// The stored text is a std::string built with an explicit length where it holds a zero byte:
// "qz/gcf\0junk" has 11 bytes, and a plain literal would stop after 6.
struct VendorCase {
    int line;
    std::string stored;
    const char *subDir;
};

// The whole text is the key, compared with case. Different keys may share a subdirectory, as
// cmccft/cn and cmcciot/cn do, while "cmcciot" without its "/cn" matches nothing and gives
// "normal".
TEST(CustConfigGetParamExtraPath, VendorCountryTableIsKeyedByTheStoredText)
{
    const VendorCase cases[] = {
        {__LINE__, "cmcciot/cn", "cmcciot"},
        {__LINE__, "cmccft/cn", "cmcciot"},
        {__LINE__, "telecomiot/cn", "telecomiot"},
        {__LINE__, "unicomiot/cn", "telecomiot"},
        {__LINE__, "qz/gcf", "gcf"},
        {__LINE__, "alliot/cn", "telecomiot"},
        {__LINE__, "qz/spcseas", "rcm"},
        {__LINE__, "cmcciot", "normal"},
        {__LINE__, "demo/gcf", "normal"}, // no demo rewrite for this table
        {__LINE__, "demo/spcseas", "normal"},
        {__LINE__, "CMCCIOT/CN", "normal"},
        {__LINE__, "", "normal"},
        {__LINE__, std::string("qz/gcf\0junk", 11), "gcf"}, // the text ends at its first zero byte
        {__LINE__, std::string(32, 'x'), "normal"},
    };
    DeviceImage image; // no country XML, CE off: the vendor country decides
    // One object serves all rows, so a vendor country remembered from an earlier row would fail a
    // later one.
    CustConfig config;
    for (const VendorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        image.VendorCountry(c.stored);
        qvtest::LogCapture log;
        EXPECT_EQ(config.GetParamExtraPath(), c.subDir);
        EXPECT_TRUE(log.Contains(std::string(": use ") + c.subDir + " param"));
        EXPECT_FALSE(config.useCeParam);
    }
}

TEST(CustConfigGetParamExtraPath, UnreadableVendorCountryGivesNormal)
{
    DeviceImage image;
    // A directory where the OEM file is expected makes the read fail, which differs from a stored
    // text that is empty.
    image.MakeDir("/data/oeminfo/18.bin"); // the OEM read fails
    CustConfig config;
    qvtest::LogCapture log;
    EXPECT_EQ(config.GetParamExtraPath(), "normal");
    const std::vector<std::string> messages = log.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages.back(),
                testing::MatchesRegex("CustConfig::GetParamExtraPath:[0-9]+: vendor_contry oeminfo read fail"));
    // An unknown vendor country also gives "normal" but logs this text; a failed read must end
    // with its own message instead.
    EXPECT_FALSE(log.Contains("use normal param"));
}

TEST(CustConfigGetParamExtraPath, CeComesBeforeTheVendorCountryAndIsRemembered)
{
    DeviceImage image;
    image.VendorCountry("cmcciot/cn");
    image.SetProperty("ro.config.ce_authenticate", "1");
    CustConfig config;
    qvtest::LogCapture log;
    EXPECT_EQ(config.GetParamExtraPath(), "ce");
    EXPECT_TRUE(log.Contains("CustConfig::GetParamExtraPath:"));
    EXPECT_TRUE(log.Contains(": use ce param"));
    EXPECT_TRUE(config.useCeParam);
    // The flag follows the latest call in both directions: with CE switched off, the same object
    // turns to the vendor country and clears useCeParam.
    image.SetProperty("ro.config.ce_authenticate", "0");
    EXPECT_EQ(config.GetParamExtraPath(), "cmcciot");
    EXPECT_FALSE(config.useCeParam);
}

// Every call stores the CE decision; threads doing so at once must not race
// (a data race shows under ThreadSanitizer).
TEST(CustConfigGetParamExtraPath, ThreadsStoreTheCeDecisionTogether)
{
    DeviceImage image;
    image.SetProperty("ro.config.ce_authenticate", "1");
    CustConfig config;
    qvtest::LogCapture log;
    // Sized before the threads start, so the references they hold stay valid. Each thread writes
    // only its own element, so the results add no race of their own.
    std::vector<std::string> results(16);
    std::vector<std::thread> threads;
    for (std::string &result : results) {
        threads.emplace_back([&config, &result] {
            for (int call = 0; call < 20; ++call) {
                result = config.GetParamExtraPath();
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_THAT(results, testing::Each(std::string("ce")));
    EXPECT_TRUE(config.useCeParam);
}

// CE and the vendor country are both set to values that would win without a region table. The
// table's "region" must come back, and useCeParam stays false because CE is not consulted.
TEST(CustConfigGetParamExtraPath, RegionTableModeAsksOnlyTheTable)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.RegionTable({{"all", "all", "all", "region"}});
    image.VendorCountry("cmcciot/cn");
    CustConfig config;
    image.SetProperty("ro.config.ce_authenticate", "1");
    qvtest::LogCapture log;
    EXPECT_EQ(config.GetParamExtraPath(), "region");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines[0], testing::MatchesRegex(".* E 0xD002562 Quorvantis: CustConfig::GetParamExtraPath:[0-9]+: "
                                                "use the extra patch config"));
    EXPECT_FALSE(log.Contains("use ce param"));
    EXPECT_FALSE(config.useCeParam);
}

// Everything up to the last slash or backslash of the name is dropped. An empty name leaves the
// directory with its trailing slash.
TEST(CustConfigGetParamFullPath, JoinsRootSubdirectoryAndBaseName)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.MakeDir("/odm/etc/acdbdata");
    CustConfig config;
    EXPECT_EQ(config.GetParamFullPath(""), "/odm/etc/acdbdata/normal/");
    EXPECT_EQ(config.GetParamFullPath("a/b/c.xml"), "/odm/etc/acdbdata/normal/c.xml");
    EXPECT_EQ(config.GetParamFullPath("a\\b\\c.xml"), "/odm/etc/acdbdata/normal/c.xml");
}

TEST(CustConfigGetParamFullPath, VendorRootAndVendorCountrySet)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.MakeDir("/vendor/etc/acdbdata");
    image.VendorCountry("cmcciot/cn");
    CustConfig config;
    EXPECT_EQ(config.GetParamFullPath("x/y.bin"), "/vendor/etc/acdbdata/cmcciot/y.bin");
}

// The root ends in a slash and another follows the subdirectory, so an empty subdirectory leaves
// "/odm/etc/acdbdata/" + "" + "/" + "y.bin".
TEST(CustConfigGetParamFullPath, EmptyExtraPathGivesTwoSlashes)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.MakeDir("/odm/etc/acdbdata");
    image.RegionTable({{"all", "all", "all", ""}});
    image.VendorCountry("v");
    CustConfig config;
    EXPECT_EQ(config.GetParamFullPath("y.bin"), "/odm/etc/acdbdata//y.bin");
}

TEST(CustConfigGetParamFullPath, WithoutRootTheNameComesBackAndNoSubdirectoryIsChosen)
{
    DeviceImage image;
    image.VendorCountry("cmcciot/cn");
    CustConfig config;
    qvtest::LogCapture log;
    EXPECT_EQ(config.GetParamFullPath("dir/y.bin"), "dir/y.bin");
    // The messages that report a chosen subdirectory end in " param", so their absence shows that
    // none was chosen.
    EXPECT_FALSE(log.Contains(" param"));
}

// The exported functions work on the shared object, which this process
// created at load without a region table: the other modes are read afresh.
using Exported = void (*)(char *, size_t);

// An exported function with the full path it must build.
struct ExportedCase {
    const char *name;
    Exported function;
    const char *full; // of "dir/file.bin" on the image below
};

// GetCustXmlPath adds no subdirectory. GetCustParamPath gives "normal" because the fixture sets no
// vendor country.
const ExportedCase EXPORTED[] = {
    {"GetCustXmlPath", GetCustXmlPath, "/odm/etc/acdbdata//file.bin"},
    {"GetCustParamPath", GetCustParamPath, "/odm/etc/acdbdata/normal/file.bin"},
};

// Gives each test a new image that holds only the /odm parameter root.
class ExportedPath : public testing::Test {
protected:
    void SetUp() override
    {
        QV_REQUIRE_DEVICE_ROOT();
        image_.MakeDir("/odm/etc/acdbdata");
    }
    DeviceImage image_;
};

TEST_F(ExportedPath, ResultOfOneByteLessThanTheBufferIsCopied)
{
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        // The smallest size that fits. The GetCustParamPath result has 33 characters and needs 34
        // bytes; the GetCustXmlPath result has 27 and needs 28.
        const size_t size = strlen(c.full) + 1;
        qvtest::GuardedBuffer buffer(size);
        memcpy(buffer.chars(), "dir/file.bin", 13);
        c.function(buffer.chars(), size);
        EXPECT_STREQ(buffer.chars(), c.full);
    }
}

// With 33 or 27 bytes there is no room for the terminator. The function must notice this before it
// copies, since a refused strncpy_s would log an error.
TEST_F(ExportedPath, ResultAsLongAsTheBufferLeavesItUnchangedSilently)
{
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        const size_t size = strlen(c.full);
        qvtest::GuardedBuffer buffer(size);
        memcpy(buffer.chars(), "dir/file.bin", 13);
        // Compares all bytes, not just the text, so that a partial write behind the name's
        // terminator would show too.
        const std::string before(buffer.chars(), size);
        qvtest::LogCapture log;
        c.function(buffer.chars(), size);
        EXPECT_EQ(std::string(buffer.chars(), size), before);
        EXPECT_FALSE(log.Contains("strncpy_s"));
    }
}

TEST_F(ExportedPath, NullOrEmptyBufferDoesNothing)
{
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture log;
        c.function(nullptr, 64);
        char byte = 'q';
        c.function(&byte, 0);
        EXPECT_EQ(byte, 'q');
        // The root probe logs, so an empty log means that the call returned before any lookup.
        EXPECT_TRUE(log.Lines().empty());
    }
}

// The name is read only within the stated size: a buffer without a
// terminator there is neither read past nor changed, and nothing is looked up.
TEST_F(ExportedPath, UnterminatedNameIsLeftAloneWithoutReadingPastTheBuffer)
{
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        qvtest::GuardedBuffer buffer(40);
        memset(buffer.data(), 'n', buffer.size());
        qvtest::LogCapture log;
        c.function(buffer.chars(), buffer.size());
        EXPECT_EQ(std::string(buffer.chars(), buffer.size()), std::string(40, 'n'));
        EXPECT_TRUE(log.Lines().empty());
    }
}

// A full path never fits where the name filled the buffer, but the name is
// read and the path built (the root probe logs).
TEST_F(ExportedPath, TerminatorInTheLastByteIsAName)
{
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        // The name has 12 characters, so its terminator is the last of the 13 bytes.
        qvtest::GuardedBuffer buffer(13);
        memcpy(buffer.chars(), "dir/file.bin", 13);
        qvtest::LogCapture log;
        c.function(buffer.chars(), buffer.size());
        EXPECT_STREQ(buffer.chars(), "dir/file.bin");
        EXPECT_TRUE(log.Contains("audio param root path is /odm/etc/acdbdata/"));
    }
}

TEST_F(ExportedPath, WithoutParameterRootTheBufferIsUnchanged)
{
    // Takes the place of the fixture's image for this test. Without a root the path is the name
    // itself, so the text stays the same.
    DeviceImage bare;
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        char buffer[64] = "dir/file.bin";
        c.function(buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, "dir/file.bin");
    }
}

TEST_F(ExportedPath, SizeAboveTheBoundedLimitIsRefusedByTheCopy)
{
    for (const ExportedCase &c : EXPORTED) {
        SCOPED_TRACE(c.name);
        char buffer[64] = "dir/file.bin";
        qvtest::LogCapture log;
        // The stated size is far larger than the real buffer. This works because the name ends at
        // its twelfth character and strncpy_s refuses the size before it writes. Unlike a path
        // that is too long, this refusal is logged.
        c.function(buffer, static_cast<size_t>(SEC_MAX_LEN) + 1);
        EXPECT_STREQ(buffer, "dir/file.bin");
        const std::vector<std::string> messages = log.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_THAT(messages.back(), testing::MatchesRegex(std::string(c.name) + ":[0-9]+: strncpy_s error"));
    }
}

} // namespace
