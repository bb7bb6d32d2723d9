#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "config/cust_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"

namespace {

// These names have no leading slash because they are written relative to the image's root; with a
// slash in front they are the device paths that the library reads.
const char *const MTK_NODE = "proc/device-tree/rootparam/mtk,boardid";
const char *const QCOM_NODE = "proc/device-tree/rootparam/qcom,boardid";
const char *const VORN_NODE = "proc/device-tree/vorn,boardid";

// Four big-endian cells as the device tree stores them.
std::string Cells(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    std::string bytes;
    for (unsigned int cell : {a, b, c, d}) {
        // Taking the bytes from the highest down gives the same result on a host of either byte
        // order: 0x12345601 becomes 12 34 56 01. Four cells make 16 bytes, and zero bytes are kept
        // because a std::string can hold them.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((cell >> shift) & 0xFF);
        }
    }
    return bytes;
}

// A device image holding only what a test writes into it; the log is
// captured from after the configuration object was made. The property and
// OEM stores are the image's, named to the stand-ins outright: a build with
// the mapping compiled out would take /data of the host itself.
class DeviceIdentityTest : public testing::Test {
protected:
    qvtest::TempDir image_;
    qvtest::ScopedEnv root_ {"QUORVANTIS_ROOT", image_.path()};
    qvtest::ScopedEnv properties_ {"QUORVANTIS_PROPERTIES", image_.path() + "/data/properties"};
    qvtest::ScopedEnv oeminfo_ {"QUORVANTIS_OEMINFO", image_.path() + "/data/oeminfo"};
    CustConfig config_;
    qvtest::LogCapture log_;
};

// The board-identifier nodes are device paths the library itself maps.
class BoardIdTest : public DeviceIdentityTest {
protected:
    // Standing in SetUp, the requirement covers every test of this fixture without being repeated
    // in each.
    void SetUp() override { QV_REQUIRE_DEVICE_ROOT(); }
};

struct NodeChoiceCase {
    int line;
    // Which nodes the image holds. No row leaves out all three; that case fails and has its own
    // test below.
    bool mtk, qcom, vorn;
    const char *expected;
};

TEST_F(BoardIdTest, TheLastExistingNodeOfMtkQcomVornIsRead)
{
    // Each node repeats one digit, so the answer names its source: 1111 is mtk, 2222 is qcom and
    // 3333 is vorn. A later node in that order replaces an earlier choice, so mtk and qcom
    // together give 2222.
    const NodeChoiceCase cases[] = {
        {__LINE__, false, true, false, "2222"}, {__LINE__, false, true, true, "3333"},
        {__LINE__, true, true, false, "2222"},  {__LINE__, true, false, false, "1111"},
        {__LINE__, true, false, true, "3333"},  {__LINE__, true, true, true, "3333"},
    };
    for (const NodeChoiceCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        // A fresh image for each row keeps the nodes of earlier rows from being found. The object
        // was made under the fixture's root and still follows the new one, so the root is looked
        // up during the call.
        qvtest::TempDir image;
        qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
        if (c.mtk) {
            image.WriteFile(MTK_NODE, Cells(1, 1, 1, 1));
        }
        if (c.qcom) {
            image.WriteFile(QCOM_NODE, Cells(2, 2, 2, 2));
        }
        if (c.vorn) {
            image.WriteFile(VORN_NODE, Cells(3, 3, 3, 3));
        }
        std::string boardId;
        EXPECT_EQ(config_.GetBoardId(boardId), 0);
        EXPECT_EQ(boardId, c.expected);
    }
}

struct CellsCase {
    int line;
    std::string node;
    const char *expected;
};

TEST_F(BoardIdTest, EachCellGivesTheDecimalOfItsLowOrderByte)
{
    // The low bytes are written in decimal without padding and joined, so 1, 2, 10 and 255 give
    // "1210255". In the third row they are 0x01, 0x00, 0x00 and 0x09, which gives "1009".
    const CellsCase cases[] = {
        {__LINE__, Cells(1, 2, 10, 255), "1210255"},
        {__LINE__, Cells(0, 0, 0, 0), "0000"},
        {__LINE__, Cells(0x12345601, 0xFFFFFF00, 0x100, 0xABCDEF09), "1009"}, // high bytes ignored
        {__LINE__, Cells(8, 5, 6, 3) + Cells(9, 9, 9, 9).substr(0, 4), "8563"}, // 20 bytes: the first 16
    };
    for (const CellsCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        image_.WriteFile(QCOM_NODE, c.node);
        std::string boardId;
        EXPECT_EQ(config_.GetBoardId(boardId), 0);
        EXPECT_EQ(boardId, c.expected);
    }
    // The fixture's capture spans all rows, so this finds the first row's line among those of the
    // later ones.
    EXPECT_TRUE(log_.ContainsAt('I', "CustConfig::GetBoardId:"));
    EXPECT_TRUE(log_.ContainsAt('I', ": GetBoardid: 1210255"));
}

TEST_F(BoardIdTest, IsAppendedToWhatTheArgumentHolds)
{
    image_.WriteFile(VORN_NODE, Cells(1, 2, 3, 4));
    // The argument is not cleared first, so a caller that wants the bare identifier has to pass an
    // empty string.
    std::string boardId = "board-";
    EXPECT_EQ(config_.GetBoardId(boardId), 0);
    EXPECT_EQ(boardId, "board-1234");
    EXPECT_TRUE(log_.ContainsAt('I', "GetBoardid: board-1234"));
}

TEST_F(BoardIdTest, ANodeOfTwelveBytesFails)
{
    // Twelve bytes are three whole cells, but four are needed. A short node is refused as a whole,
    // and no partial "123" is appended.
    image_.WriteFile(QCOM_NODE, Cells(1, 2, 3, 4).substr(0, 12));
    std::string boardId = "kept";
    EXPECT_EQ(config_.GetBoardId(boardId), -1);
    EXPECT_EQ(boardId, "kept");
    EXPECT_TRUE(log_.ContainsAt('E', "KnodeReader::Read:"));
    EXPECT_TRUE(log_.ContainsAt('E', "len 12 failed"));
    EXPECT_TRUE(log_.ContainsAt('E', "CustConfig::GetBoardId:"));
    // The reader reports its error first and GetBoardId adds its own after it, so the last message
    // has to be the caller's.
    const std::vector<std::string> messages = log_.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages.back(), testing::EndsWith(": read from file failed"));
}

TEST_F(BoardIdTest, NoNodeFailsAfterTheReadersWarning)
{
    std::string boardId = "kept";
    EXPECT_EQ(config_.GetBoardId(boardId), -1);
    EXPECT_EQ(boardId, "kept");
    const std::vector<std::string> lines = log_.Lines();
    // Exactly two lines: the warning that there is nothing to open and the error from GetBoardId.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_THAT(lines[0], testing::HasSubstr(" W 0xD002562 Quorvantis: Knode::IsOpen:"));
    // With no node chosen the path stays empty, hence the two spaces in a row.
    EXPECT_THAT(lines[0], testing::EndsWith(": file path  is invalid"));
    EXPECT_THAT(lines[1], testing::HasSubstr(" E 0xD002562 Quorvantis: CustConfig::GetBoardId:"));
    EXPECT_THAT(lines[1], testing::EndsWith(": read from file failed"));
}

TEST_F(BoardIdTest, AChosenNodeThatCannotBeReadFailsThoughAnEarlierOneCould)
{
    // Existence alone chooses: a directory standing as the vorn node wins.
    image_.WriteFile(QCOM_NODE, Cells(1, 2, 3, 4));
    // The qcom node alone would give "1234", but vorn comes later in the order and is picked. Once
    // it fails to read there is no falling back to qcom.
    image_.MakeDir(VORN_NODE);
    std::string boardId;
    EXPECT_EQ(config_.GetBoardId(boardId), -1);
    EXPECT_EQ(boardId, "");
    EXPECT_TRUE(log_.ContainsAt('E', "read from file failed"));
}

using VendorCountryTest = DeviceIdentityTest;

struct VendorCase {
    int line;
    // A std::string and not a char pointer, because one row has a null byte in the middle that
    // would cut a C string short.
    std::string stored;
    const char *expected;
    bool rewritten;
};

TEST_F(VendorCountryTest, IsTheStoredTextWithTheDemoPrefixRewritten)
{
    // Only a leading "demo/", slash included, is rewritten: "demo/gcf" becomes "qz/gcf", while
    // "demo" alone and "gcf/demo/" stay as they are. The value ends at the first null byte or
    // after 32 bytes, whichever comes first, so five stored bytes with a null in third place give
    // "ab".
    const VendorCase cases[] = {
        {__LINE__, "cmcciot/cn", "cmcciot/cn", false},
        {__LINE__, "demo/gcf", "qz/gcf", true},
        {__LINE__, "demo/", "qz/", true},
        {__LINE__, "xdemo/gcf", "xdemo/gcf", false},
        {__LINE__, "demo", "demo", false},
        {__LINE__, "gcf/demo/", "gcf/demo/", false},
        {__LINE__, std::string("ab\0cd", 5), "ab", false},
        {__LINE__, std::string(32, 'v'), "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv", false}, // no terminator: all 32
        {__LINE__, std::string(40, 'w'), "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", false}, // only 32 are read
        {__LINE__, "", "", false},
    };
    for (const VendorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        qvtest::LogCapture log;
        image_.WriteFile("data/oeminfo/18.bin", c.stored);
        // The old text shows that the result replaces the argument, even when the stored value is
        // empty as in the last row.
        std::string vendorCountry = "old";
        EXPECT_EQ(config_.GetVendorCountry(vendorCountry), 0);
        EXPECT_EQ(vendorCountry, c.expected);
        EXPECT_EQ(log.ContainsAt('I', "CustConfig::GetVendorCountry:"), true);
        EXPECT_EQ(log.ContainsAt('I', ": change demo vc to normal"), c.rewritten);
        // The whole message: the empty value must not pass on the prefix alone.
        EXPECT_THAT(log.Messages(), testing::Contains(testing::EndsWith(std::string(": vendorCountry is ") + c.expected)));
    }
}

TEST_F(VendorCountryTest, AnItemNeverWrittenIsEmpty)
{
    // The store's directory exists but the item does not, which counts as a success with an empty
    // value. Without the directory the same call fails, as the next test shows.
    image_.MakeDir("data/oeminfo");
    std::string vendorCountry = "old";
    EXPECT_EQ(config_.GetVendorCountry(vendorCountry), 0);
    EXPECT_EQ(vendorCountry, "");
}

TEST_F(VendorCountryTest, AFailedReadLeavesTheArgument)
{
    for (bool itemIsDirectory : {false, true}) {
        SCOPED_TRACE(itemIsDirectory ? "item is a directory" : "no store");
        qvtest::TempDir image;
        qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
        qvtest::ScopedEnv store("QUORVANTIS_OEMINFO", image.path() + "/data/oeminfo");
        qvtest::LogCapture log;
        if (itemIsDirectory) {
            image.MakeDir("data/oeminfo/18.bin");
        }
        std::string vendorCountry = "kept";
        EXPECT_EQ(config_.GetVendorCountry(vendorCountry), -1);
        EXPECT_EQ(vendorCountry, "kept");
        ASSERT_EQ(log.Lines().size(), 1U);
        EXPECT_TRUE(log.ContainsAt('E', "CustConfig::GetVendorCountry:"));
        EXPECT_TRUE(log.ContainsAt('E', ": vendor_contry oeminfo read fail"));
    }
}

using CountryIdTest = DeviceIdentityTest;

struct LocaleCase {
    int line;
    const char *locale;
    const char *country;
};

TEST_F(CountryIdTest, IsTheLocaleAfterItsLastHyphen)
{
    // Without a hyphen the whole locale is taken, so "fr" gives "fr". A locale that ends in a
    // hyphen gives an empty country, and the call still returns 0.
    const LocaleCase cases[] = {
        {__LINE__, "zh-Hans-CN", "CN"}, {__LINE__, "en-US", "US"}, {__LINE__, "fr", "fr"},
        {__LINE__, "en-", ""},          {__LINE__, "-", ""},        {__LINE__, "en-gb", "gb"}, // case kept
    };
    for (const LocaleCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        qvtest::LogCapture log;
        // The property file is read during the call, so the fixture's one object sees each row's
        // locale without being made again.
        image_.WriteFile("data/properties", std::string("persist.sys.locale=") + c.locale + "\n");
        std::string countryId = "old";
        EXPECT_EQ(config_.GetCurCountryId(countryId), 0);
        EXPECT_EQ(countryId, c.country);
        EXPECT_TRUE(log.ContainsAt('I', std::string("CustConfig::GetCurCountryId:")));
        EXPECT_TRUE(log.ContainsAt('I', std::string(": CurCountryId is ") + c.country));
    }
}

TEST_F(CountryIdTest, AnUnsetOrEmptyLocaleFails)
{
    // Unset and empty locales fail alike. This differs from "en-" above, where the locale is set
    // and only the country taken from it is empty.
    for (const char *store : {"other=1\n", "persist.sys.locale=\n"}) {
        SCOPED_TRACE(store);
        qvtest::LogCapture log;
        image_.WriteFile("data/properties", store);
        std::string countryId = "kept";
        EXPECT_EQ(config_.GetCurCountryId(countryId), -1);
        EXPECT_EQ(countryId, "kept");
        EXPECT_TRUE(log.ContainsAt('E', ": get persist.sys.locale property fail"));
    }
}

} // namespace
