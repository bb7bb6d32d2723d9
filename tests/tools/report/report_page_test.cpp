// The report's page on its own: the matrix cells, the links between
// findings, rows and files, and nothing of an image as markup.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tools/quorvantis/report/report_page.h"

namespace {

TEST(FolderOf, NamesTheFolderOfTheParameterRoot)
{
    // The root ends in a slash. Below it, the folder is what stands between the root and the last
    // slash, empty for a file directly in it, and ".." is kept rather than resolved. A path that
    // is not below the root, or an empty root, gives back the whole path.
    const std::string root = "/odm/etc/acdbdata/";
    EXPECT_EQ(qvtool::FolderOf(root + "eu/audio_param.bin", root), "eu");
    EXPECT_EQ(qvtool::FolderOf(root + "/audio_param.bin", root), "");
    EXPECT_EQ(qvtool::FolderOf(root + "../up/audio_param.bin", root), "../up");
    EXPECT_EQ(qvtool::FolderOf("audio_param.bin", ""), "audio_param.bin");
    EXPECT_EQ(qvtool::FolderOf("/vendor/etc/acdbdata/ce/a.bin", root), "/vendor/etc/acdbdata/ce/a.bin");
}

// The text of the element with the given id, up to its closing tag.
std::string ElementWithId(const std::string &page, const std::string &tag, const std::string &id)
{
    // The closing quote keeps variant-1 from matching variant-10. The id has to be the element's
    // first attribute to be found.
    const size_t start = page.find("<" + tag + " id=\"" + id + "\"");
    if (start == std::string::npos) {
        // An empty result makes the caller's search for a cell fail, so a missing element cannot
        // pass unnoticed where a text is expected.
        return "";
    }
    // Ends at the first closing tag of that name, so it does not suit elements that nest their own
    // kind.
    const size_t end = page.find("</" + tag + ">", start);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

qvtool::VariantRow Variant(const std::string &locale, const std::string &subDir, bool policyThere)
{
    qvtool::VariantRow row;
    row.board = {true, "8563"};
    row.vendorCountry = {true, "cmcciot/cn"};
    row.locale = {true, locale};
    row.ce = {false, ""};
    // The country is what follows the last hyphen: en-GB gives GB. Without a hyphen, rfind returns
    // npos, adding 1 wraps to 0, and the whole locale is taken.
    row.country = {true, locale.substr(locale.rfind('-') + 1)};
    row.mode = "region-table";
    row.subdirectory = subDir;
    const std::string dir = "/odm/etc/acdbdata/" + subDir + "/";
    // The entries follow the order of the fixture's files list, which sets the columns. Only the
    // policy file can be absent.
    row.files = {{"audio_param.bin", "", dir + "audio_param.bin", true},
                 {"audio_policy.xml", "", dir + "audio_policy.xml", policyThere}};
    return row;
}

class ReportPage : public testing::Test {
protected:
    ReportPage()
    {
        // The angle brackets are there for the check of the page's escaped title.
        data_.image = "/images/<device>";
        data_.root = "/odm/etc/acdbdata/";
        data_.regionTable = true;
        data_.countryXml = XML;
        data_.rows = {{1, 3, {"all", "all", "GB", "uk"}},
                      {2, 4, {"all", "all", "FR", "eu"}},
                      {3, 5, {"9999", "all", "all", "<b>bold</b>"}}};
        data_.files = {"audio_param.bin", "audio_policy.xml"};
        data_.filesFound = 2;
        data_.variants = {Variant("en-GB", "uk", false), Variant("fr-FR", "eu", true),
                          Variant("de-DE", "normal", true)};
        // Runs parallel to variants, with 0 for no row: en-GB is decided by row 1, fr-FR by row 2,
        // de-DE by none. Row 3 therefore decides nothing.
        data_.decidingRows = {1, 2, 0};
        // One finding for each way to a link: by line of the XML, by file name, and by a folder
        // that only a row mentions.
        data_.findings = {{false, "row-shadowed", XML, 5, "row 3 \"<b>\" can never be chosen"},
                          {false, "file-missing", "/odm/etc/acdbdata/uk/audio_policy.xml", 0, "uk/ lacks it"},
                          {true, "subdir-missing", "/odm/etc/acdbdata/<b>bold</b>/", 0, "not a directory"}};
    }

    static constexpr const char *XML = "/chip_prod/etc/audio/ce_country/ce_country.xml";
    // Each test gets a fresh fixture, so it may change this data before it builds the page.
    qvtool::ReportData data_;
};

TEST_F(ReportPage, EveryCellNamesItsFolderAndWhetherTheFileIsThere)
{
    const std::string page = qvtool::ReportPage(data_);
    const std::string gb = ElementWithId(page, "tr", "variant-1");
    EXPECT_NE(gb.find("<td class=\"y\" title=\"/odm/etc/acdbdata/uk/audio_param.bin\">\xE2\x9C\x93 uk</td>"),
              std::string::npos) << gb;
    EXPECT_NE(gb.find("<td class=\"n\" title=\"/odm/etc/acdbdata/uk/audio_policy.xml (no such file)\">\xE2\x9C\x97 uk"
                      "</td>"),
              std::string::npos) << gb;
    // The missing count is 1 because en-GB was built without its policy file.
    EXPECT_NE(gb.find("data-row=\"1\" data-missing=\"1\""), std::string::npos) << gb;
    EXPECT_NE(gb.find("<a href=\"#row-1\">row 1</a>"), std::string::npos) << gb;
    const std::string de = ElementWithId(page, "tr", "variant-3");
    EXPECT_NE(de.find("data-row=\"0\" data-missing=\"0\""), std::string::npos) << de;
    EXPECT_NE(de.find(">none</td>"), std::string::npos) << de;
    // Column ids count from 1, so the second file is file-2, the id that the findings link to.
    EXPECT_NE(page.find("<th class=\"file\" id=\"file-2\" title=\"audio_policy.xml\">audio_policy.xml</th>"),
              std::string::npos);
}

TEST_F(ReportPage, RowsShowTheVariantsTheyDecideAndTheRowsThatDecideNone)
{
    const std::string page = qvtool::ReportPage(data_);
    const std::string first = ElementWithId(page, "tr", "row-1");
    EXPECT_NE(first.find("1 variant: <a href=\"#variant-1\">#1</a>"), std::string::npos) << first;
    const std::string third = ElementWithId(page, "tr", "row-3");
    EXPECT_NE(third.find("class=\"decides-none\""), std::string::npos) << third;
    EXPECT_NE(third.find("decides none"), std::string::npos) << third;
    EXPECT_NE(third.find("&lt;b&gt;bold&lt;/b&gt;"), std::string::npos) << third;
    EXPECT_NE(third.find("<a href=\"#finding-1\">"), std::string::npos) << third;
    EXPECT_NE(page.find("the vendor country cannot be read</td><td class=\"mono\">normal</td>"
                        "<td>1 variant: <a href=\"#variant-3\">"),
              std::string::npos);
}

TEST_F(ReportPage, FindingsLinkToTheRowOrFileTheyName)
{
    const std::string page = qvtool::ReportPage(data_);
    EXPECT_NE(ElementWithId(page, "tr", "finding-1").find("<a href=\"#row-3\">" + std::string(XML) + ":5</a>"),
              std::string::npos);
    EXPECT_NE(ElementWithId(page, "tr", "finding-2")
                  .find("<a href=\"#file-2\">/odm/etc/acdbdata/uk/audio_policy.xml</a>"),
              std::string::npos);
    // A folder no file lives in: the row that chooses it.
    EXPECT_NE(ElementWithId(page, "tr", "finding-3").find("<a href=\"#row-3\">"), std::string::npos);
}

TEST_F(ReportPage, NothingFromTheImageBecomesMarkup)
{
    // The first name tries to open an element, the second to break out of a quoted attribute.
    data_.files = {"<img src=x onerror=alert(1)>.bin", "\" onclick=\"x"};
    data_.variants[0].files[0].path = "/odm/etc/acdbdata/uk/<img src=x onerror=alert(1)>.bin";
    data_.variants[0].locale.value = "</script><script>alert(1)</script>";
    const std::string page = qvtool::ReportPage(data_);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("onerror=alert(1)\""), std::string::npos);
    EXPECT_NE(page.find(">&quot; onclick=&quot;x</th>"), std::string::npos);
    // One script, the page's own; no attribute of any element starts a handler.
    size_t scripts = 0;
    // Closing tags do not count, as they begin with "</". An unescaped locale would add its own
    // opening tag and bring the count above 1.
    for (size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) {
        ++scripts;
    }
    EXPECT_EQ(scripts, 1u);
    // The pattern steps over whole quoted attributes before it looks for a name starting with
    // "on", so an escaped onclick inside a quoted title is no match.
    const std::regex handler("<[a-z]+(\\s+[a-z-]+=\"[^\"]*\")*\\s+on[a-z]+=", std::regex::icase);
    EXPECT_FALSE(std::regex_search(page, handler));
    EXPECT_NE(page.find("<title>quorvantis report: /images/&lt;device&gt;</title>"), std::string::npos);
}

TEST_F(ReportPage, LoadsNothingFromElsewhere)
{
    const std::string page = qvtool::ReportPage(data_);
    EXPECT_NE(page.find("content=\"default-src 'none';"), std::string::npos);
    // Matches http, https and scheme-relative addresses; links within the page, such as #row-1,
    // pass.
    EXPECT_FALSE(std::regex_search(page, std::regex("(src|href)=\"(https?:)?//")));
    EXPECT_FALSE(std::regex_search(page, std::regex("@import|url\\(")));
}

TEST_F(ReportPage, OutsideRegionTableModeThereIsNoRowColumn)
{
    // decidingRows still holds 1, 2, 0 from the fixture, yet variant 1 must show a dash and not
    // row 1.
    data_.regionTable = false;
    data_.rows.clear();
    for (qvtool::VariantRow &variant : data_.variants) {
        variant.mode = "ce";
    }
    const std::string page = qvtool::ReportPage(data_);
    EXPECT_NE(page.find("holds no region table"), std::string::npos);
    EXPECT_EQ(page.find("decided by"), std::string::npos);
    EXPECT_NE(page.find("data-fixed=\"8\""), std::string::npos);
    EXPECT_NE(ElementWithId(page, "tr", "variant-1").find("data-row=\"-\""), std::string::npos);
}

} // namespace
