/*
 * Follows the choice of an extra parameter path from the country XML to its result, and the choice
 * of the customization XML itself. ParseParamRegion turns the table into rows, GetExtraPath
 * gathers country, vendor country and board identifier, and the first row that MatchExtraPath
 * accepts gives the path. A table or vendor country that cannot be read gives "normal", while a
 * missing locale or board identifier only keeps rows that name one from matching. The image is
 * filled before the configuration is built, and the captured log shows which steps were taken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/cust_config.h"
#include "tests/support/device_image.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"

namespace {

using qvtest::DeviceImage;
using qvtest::RegionRow;
using Info = CustConfig::ParamRegionInfo;

struct MatchCase {
    int line;
    Info row;
    const char *boardId;
    const char *vendorCountry;
    const char *countryId;
    bool matches;
    const char *message; // the one mismatch message, or "" for none
};

TEST(CustConfigMatchExtraPath, WildcardIsLowerCaseAllAndOtherValuesMatchExactly)
{
    // A row value matches if it is "all" or equals the device's value exactly. So "ALL" fails
    // against 1210255 but matches a board called "ALL", "CN" fails against "cn", a trailing space
    // counts, and an empty row value matches an empty board identifier.
    const MatchCase cases[] = {
        {__LINE__, {"all", "all", "all", "x"}, "", "", "", true, ""},
        {__LINE__, {"1210255", "cmcciot/cn", "CN", "x"}, "1210255", "cmcciot/cn", "CN", true, ""},
        {__LINE__, {"ALL", "all", "all", "x"}, "1210255", "v", "CN",
         false, "info.boardId is ALL, boardId is 1210255"},
        {__LINE__, {"ALL", "all", "all", "x"}, "ALL", "v", "CN", true, ""},
        {__LINE__, {"all", "cmcciot/cn", "all", "x"}, "1", "cmcciot/cn ", "CN",
         false, "info.vendorCountry is cmcciot/cn, vendorCountry is cmcciot/cn "},
        {__LINE__, {"all", "all", "CN", "x"}, "1", "v", "cn", false, "info.countryId is CN, countryId is cn"},
        {__LINE__, {"all", "all", "CN", "x"}, "1", "v", "", false, "info.countryId is CN, countryId is "},
        {__LINE__, {"", "all", "all", "x"}, "", "v", "CN", true, ""},
        // Checked in the order board, vendor, country; only the first mismatch is told.
        {__LINE__, {"9", "w", "FR", "x"}, "1", "v", "CN", false, "info.boardId is 9, boardId is 1"},
        {__LINE__, {"all", "w", "FR", "x"}, "1", "v", "CN", false, "info.vendorCountry is w, vendorCountry is v"},
    };
    DeviceImage image;
    CustConfig config;
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        qvtest::LogCapture log;
        EXPECT_EQ(config.MatchExtraPath(c.row, c.boardId, c.vendorCountry, c.countryId), c.matches);
        const std::vector<std::string> messages = log.Messages();
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1U);
            // Anchoring the text at its end makes the last value count in full, such as the
            // trailing space in "cmcciot/cn " or the empty country after "countryId is ".
            EXPECT_THAT(messages[0], testing::EndsWith(std::string(": ") + c.message));
            EXPECT_THAT(messages[0], testing::StartsWith("CustConfig::MatchExtraPath:"));
        }
    }
}

struct ExtraPathCase {
    int line;
    std::vector<RegionRow> rows;
    const char *vendorCountry;   // as stored
    const char *locale;          // nullptr: unset
    std::vector<uint32_t> board; // empty: no board-identifier node
    const char *expected;
    const char *message; // a message the choice must log, or ""
};

TEST(CustConfigGetExtraPath, FirstMatchingRowOfTheTableWins)
{
    QV_REQUIRE_DEVICE_ROOT();
    const std::vector<RegionRow> vendorThenAny = {{"all", "cmcciot/cn", "all", "x"}, {"all", "all", "all", "y"}};
    // The board's cells are written in decimal and joined, so {1, 2, 10, 255} becomes "1210255"
    // and {1, 2, 3, 4} becomes "1234". Without a board node or a locale the search goes on: the
    // row naming a board or country fails and the "all" row gives "b". An empty extraPath in the
    // first matching row is still the answer, so the later "b" is not reached.
    const ExtraPathCase cases[] = {
        {__LINE__, vendorThenAny, "cmcciot/cn", "zh-Hans-CN", {1, 2, 10, 255}, "x", "GetExtraPath extraPath is x"},
        {__LINE__, vendorThenAny, "telecomiot/cn", "zh-Hans-CN", {1, 2, 10, 255}, "y",
         "info.vendorCountry is cmcciot/cn, vendorCountry is telecomiot/cn"},
        {__LINE__, {{"ALL", "all", "all", "x"}, {"all", "all", "all", "y"}}, "v", "en-GB", {1, 2, 3, 4}, "y",
         "info.boardId is ALL, boardId is 1234"},
        {__LINE__, {{"1210255", "all", "all", "a"}, {"all", "all", "all", "b"}}, "v", "en-GB", {1, 2, 10, 255}, "a",
         ""},
        {__LINE__, {{"1210255", "all", "all", "a"}, {"all", "all", "all", "b"}}, "v", "en-GB", {}, "b",
         "GetBoardId failed"},
        {__LINE__, {{"all", "all", "CN", "a"}, {"all", "all", "all", "b"}}, "v", nullptr, {1, 2, 3, 4}, "b",
         "GetCurCountryId failed"},
        // The stored demo prefix is matched in its rewritten form.
        {__LINE__, {{"all", "demo/spcseas", "all", "a"}, {"all", "qz/spcseas", "all", "b"}}, "demo/spcseas",
         "en-GB", {1, 2, 3, 4}, "b", ""},
        {__LINE__, {{"all", "all", "FR", "a"}}, "v", "en-GB", {1, 2, 3, 4}, "normal", ""},
        {__LINE__, {}, "v", "en-GB", {1, 2, 3, 4}, "normal", ""},
        {__LINE__, {{"all", "all", "all", ""}, {"all", "all", "all", "b"}}, "v", "en-GB", {1, 2, 3, 4}, "",
         "GetExtraPath extraPath is "},
    };
    for (const ExtraPathCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        // A new image for each case keeps a locale or board node of one case from reaching the
        // next, where its absence may be the point.
        DeviceImage image;
        image.RegionTable(c.rows);
        image.VendorCountry(c.vendorCountry);
        if (c.locale != nullptr) {
            image.SetProperty("persist.sys.locale", c.locale);
        }
        if (!c.board.empty()) {
            image.BoardId(c.board);
        }
        CustConfig config;
        // Opened after the configuration is built, so only messages from this GetExtraPath call
        // count.
        qvtest::LogCapture log;
        EXPECT_EQ(config.GetExtraPath(), c.expected);
        if (*c.message != '\0') {
            EXPECT_TRUE(log.Contains(c.message));
        }
    }
}

TEST(CustConfigGetExtraPath, ReadsTheTableThenCountryVendorCountryAndBoard)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.RegionTable({{"all", "all", "all", "x"}});
    image.VendorCountry("cmcciot/cn");
    image.SetProperty("persist.sys.locale", "en-GB");
    image.BoardId({1, 2, 3, 4});
    CustConfig config;
    qvtest::LogCapture log;
    config.GetExtraPath();
    // Holds the markers in the order they were logged. The exact comparison below fails on a
    // swapped, missing or repeated step, so each marker must fit a single message of the run.
    std::vector<std::string> order;
    for (const std::string &message : log.Messages()) {
        for (const char *step : {"boardId is all vendorCountry", "CurCountryId is", "vendorCountry is cmcciot",
                                 "GetBoardid:", "GetExtraPath extraPath is x"}) {
            if (message.find(step) != std::string::npos) {
                order.push_back(step);
            }
        }
    }
    EXPECT_THAT(order, testing::ElementsAre("boardId is all vendorCountry", "CurCountryId is",
                                            "vendorCountry is cmcciot", "GetBoardid:", "GetExtraPath extraPath is x"));
}

TEST(CustConfigGetExtraPath, WithoutVendorCountryNothingMatches)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    // This row matches any device, so "normal" instead of "x" shows that the unreadable vendor
    // country ended the search before matching.
    image.RegionTable({{"all", "all", "all", "x"}});
    image.MakeDir("/data/oeminfo/18.bin"); // the OEM read fails
    image.SetProperty("persist.sys.locale", "en-GB");
    image.BoardId({1, 2, 3, 4});
    CustConfig config;
    qvtest::LogCapture log;
    EXPECT_EQ(config.GetExtraPath(), "normal");
    EXPECT_TRUE(log.Contains("vendor_contry oeminfo read fail"));
    EXPECT_FALSE(log.Contains("GetBoardid:")) << "gave up before the board identifier";
}

// The third row lacks one attribute at a time: the whole table fails, although row one matches.
TEST(CustConfigGetExtraPath, AFaultyThirdRowDiscardsTheTable)
{
    QV_REQUIRE_DEVICE_ROOT();
    const std::vector<std::string> attributes = {"boardId", "vendorCountry", "countryId", "extraPath"};
    for (const std::string &missing : attributes) {
        SCOPED_TRACE(missing);
        // For countryId, the loop leaves out just that attribute, giving a row with boardId,
        // vendorCountry and extraPath set to "all"; the message checked below must then name
        // countryId.
        std::string third = "<NV";
        for (const std::string &attribute : attributes) {
            if (attribute != missing) {
                third += " " + attribute + "=\"all\"";
            }
        }
        DeviceImage image;
        image.CountryXml("<PATH_GROUP>\n<NV boardId=\"all\" vendorCountry=\"all\" countryId=\"all\" extraPath=\"a\"/>\n"
                         "<NV boardId=\"all\" vendorCountry=\"all\" countryId=\"all\" extraPath=\"b\"/>\n" +
                         third + "/>\n</PATH_GROUP>\n");
        image.VendorCountry("v");
        CustConfig config;
        qvtest::LogCapture log;
        std::vector<Info> rows;
        EXPECT_EQ(config.ParseParamRegion(rows), -1);
        EXPECT_EQ(rows.size(), 2U) << "rows before the faulty one stay";
        EXPECT_TRUE(log.Contains("CustConfig::ParseParamRegion:"));
        EXPECT_TRUE(log.Contains(": get " + missing + " node value fail"));
        // Rows read before the fault stay in the parser's list, and the first would give "a";
        // GetExtraPath has to go by the failure code instead and answers "normal".
        EXPECT_EQ(config.GetExtraPath(), "normal");
    }
}

TEST(CustConfigParseParamRegion, AppendsRowsAndLogsEach)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.RegionTable({{"1", "v/w", "CN", "p"}, {"all", "all", "all", ""}});
    CustConfig config;
    qvtest::LogCapture log;
    // The row already present must stay at index 0, with the two from the table after it; a caller
    // that wants just the table has to pass an empty list.
    std::vector<Info> rows = {{"old", "", "", ""}};
    EXPECT_EQ(config.ParseParamRegion(rows), 0);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].boardId, "old");
    EXPECT_EQ(rows[1].boardId, "1");
    EXPECT_EQ(rows[1].vendorCountry, "v/w");
    EXPECT_EQ(rows[1].countryId, "CN");
    EXPECT_EQ(rows[1].extraPath, "p");
    // An attribute that is present but empty is a valid value; only an absent one fails the parse.
    EXPECT_EQ(rows[2].extraPath, "");
    EXPECT_TRUE(log.Contains(": boardId is 1 vendorCountry is v/w countryId is CN extraPath is p"));
}

TEST(CustConfigParseParamRegion, NoPathGroupIsAFailure)
{
    const char *const bodies[] = {nullptr, "<PROJECT_GROUP><NV ID=\"CN\"/></PROJECT_GROUP>\n"};
    for (const char *body : bodies) {
        SCOPED_TRACE(body ? body : "no country XML");
        DeviceImage image;
        if (body != nullptr) {
            image.CountryXml(body);
        }
        CustConfig config;
        qvtest::LogCapture log;
        std::vector<Info> rows;
        EXPECT_EQ(config.ParseParamRegion(rows), -1);
        EXPECT_TRUE(log.Contains("get path_group node fail"));
        EXPECT_EQ(config.GetExtraPath(), "normal");
    }
}

struct ProductCase {
    int line;
    const char *productNode; // nullptr: no node
    const char *existing;    // a customization XML present in the image, or nullptr
    const char *expected;
};

TEST(CustConfigGetAudioCustXmlPath, PrefersTheProductsOwnFile)
{
    QV_REQUIRE_DEVICE_ROOT();
    // The product name is put between "audio_cust_config_" and ".xml", and that file is chosen if
    // it exists. Otherwise the plain audio_cust_config.xml is returned, even if it does not exist,
    // as the second case shows. Without a product node the name is empty, so the file looked for
    // is audio_cust_config_.xml.
    const ProductCase cases[] = {
        {__LINE__, "abc", "/chip_prod/etc/audio/audio_cust_config_abc.xml",
         "/chip_prod/etc/audio/audio_cust_config_abc.xml"},
        {__LINE__, "abc", nullptr, "/chip_prod/etc/audio/audio_cust_config.xml"},
        {__LINE__, "abc", "/chip_prod/etc/audio/audio_cust_config.xml", "/chip_prod/etc/audio/audio_cust_config.xml"},
        {__LINE__, nullptr, "/chip_prod/etc/audio/audio_cust_config_.xml",
         "/chip_prod/etc/audio/audio_cust_config_.xml"},
    };
    for (const ProductCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        DeviceImage image;
        if (c.productNode != nullptr) {
            // The stored text ends with a zero byte, as device-tree strings do; the identifier
            // must come back as "abc" without it.
            image.Write("/proc/device-tree/audio_hw_config/product_name", std::string(c.productNode) + '\0');
        }
        if (c.existing != nullptr) {
            image.Write(c.existing, "<audio_cust_config/>\n");
        }
        CustConfig config;
        EXPECT_EQ(config.GetProductIdentifier(), c.productNode ? c.productNode : "");
        qvtest::LogCapture log;
        EXPECT_EQ(config.GetAudioCustXmlPath(), c.expected);
        // The right side is true only for a product's own file: the fallback to the plain one must
        // not log this message.
        EXPECT_EQ(log.Contains(std::string("audio cust config file is ") + c.expected),
                  std::string(c.expected) != "/chip_prod/etc/audio/audio_cust_config.xml");
    }
}

} // namespace
