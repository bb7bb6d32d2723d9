/*
 * Runs the built command-line tool as a separate process on a fabricated device image and compares
 * its exit status, report and error output with exact text. The fixture holds the image and the
 * environment that points the tool at it; each test builds a known state, plants a mistake and
 * calls Check or Tool. The expected line numbers depend on the lines that DeviceImage puts before
 * the XML body. An error gives status 1, while warnings alone give 0 unless --strict is passed.
 */
#include <unistd.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/device_image.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;
using qvtest::DeviceImage;
using qvtest::RegionRow;
using testing::MatchesRegex;

const std::string XML = "/chip_prod/etc/audio/ce_country/ce_country.xml";
const std::string ROOT = "/odm/etc/acdbdata/";

// The tool indents its JSON; the expectations below are written on one line.
std::string OnOneLine(const std::string &json)
{
    // Line breaks after an opening bracket, before a closing one and after a comma are folded
    // away. The newline after the final brace touches none of these patterns, so it survives,
    // which is why the JSON expectations still end in a newline.
    static const std::regex open("([\\[{])\n *");
    static const std::regex close("\n *([\\]}])");
    static const std::regex comma(",\n *");
    const std::string opened = std::regex_replace(json, open, "$1");
    return std::regex_replace(std::regex_replace(opened, close, "$1"), comma, ", ");
}

qvtest::ProgramResult Tool(const std::vector<std::string> &arguments)
{
    std::vector<std::string> argv;
    // When an emulator is configured it becomes the program to run and the tool its first
    // argument, so a check run is then emulator, tool, "check", options. Otherwise the tool is
    // started directly.
    if (*QV_TOOL_EMULATOR != '\0') {
        argv.push_back(QV_TOOL_EMULATOR);
    }
    argv.push_back(QV_TOOL_PATH);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return qvtest::RunProgram(argv);
}

qvtest::ProgramResult Check(const std::vector<std::string> &options = {})
{
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Tool(arguments);
}

// Quiet runs: the library's log lines go nowhere.
class CheckCommand : public testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so one line here covers every
    // test of the fixture.
    void SetUp() override { QV_REQUIRE_DEVICE_ROOT(); }

    // Board 8563, vendor country cmcciot/cn, locale en-GB.
    void Device() const
    {
        // The four cells are written as 16 bytes and show up in the tool's output as board "8563",
        // the value that the tables below use as boardId.
        image_.BoardId({8, 5, 6, 3});
        image_.VendorCountry("cmcciot/cn");
        // This locale gives the country GB, so in the clean table it selects the row for "uk" and
        // not the one for "CN".
        image_.SetProperty("persist.sys.locale", "en-GB");
    }
    // subDir of the parameter root, holding the files the default set has.
    void ParamSet(const std::string &subDir) const
    {
        // The names matter: the files found in normal/ are the ones each other chosen set is
        // expected to have, so a set made by this helper matches a default set made by it.
        image_.Write(ROOT + subDir + "/audio_param.bin", "p");
        image_.Write(ROOT + subDir + "/audio_policy.xml", "<policy/>");
    }
    // A region-table image check finds clean: every set a row can choose exists.
    void CleanRegionImage() const
    {
        Device();
        image_.RegionTable({{"8563", "cmcciot/cn", "CN", "cmcc"}, {"all", "all", "GB", "uk"}});
        // No row chooses "cmcciot". It is the set of the stored vendor country, which applies once
        // a test makes the country XML unusable, and without it such a test would get a second
        // finding about a missing directory.
        for (const char *subDir : {"normal", "cmcc", "uk", "cmcciot"}) {
            ParamSet(subDir);
        }
    }

    // Must stay ahead of oemStore_, whose initializer reads this object's path; members are built
    // in the order they are declared.
    DeviceImage image_;
    qvtest::ScopedEnv log_{"QUORVANTIS_LOG", "/dev/null"};
    qvtest::ScopedEnv oemStore_{"QUORVANTIS_OEMINFO", image_.path() + "/data/oeminfo"};
};

TEST_F(CheckCommand, CleanImageHasNoFinding)
{
    CleanRegionImage();
    // Text mode prints nothing at all for a clean image, whereas the JSON form below still prints
    // its object with zero counts and an empty list, so that a reader of the JSON gets a document
    // either way.
    const qvtest::ProgramResult text = Check();
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, "");
    const qvtest::ProgramResult json = Check({"--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(OnOneLine(json.out), "{\"image\": \"" + image_.path() + "\", \"errors\": 0, \"warnings\": 0, \"findings\": []}\n");
}

// One unclosed NV used to look like no XML at all.
TEST_F(CheckCommand, MalformedCountryXmlGivesLineColumnAndTheModeThatApplies)
{
    CleanRegionImage();
    image_.CountryXml("<PATH_GROUP>\n"
                      "  <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"GB\" extraPath=\"uk\">\n"
                      "</PATH_GROUP>\n");
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 1);
    // The column and the parser's own wording are left open, except that it must mention NV on the
    // same line. MatchesRegex has to match the whole output, so a second finding would still fail
    // the test.
    EXPECT_THAT(result.out,
                MatchesRegex("error xml-malformed " + XML +
                             ":5: it is not well-formed \\(line 5, column [0-9]+: [^\n]*NV[^\n]*\\); the library reads "
                             "it as no XML at all: no region table and no CE list, so the vendor-country mode "
                             "applies \\(subdirectory \"cmcciot\"\\)\n"));
}

// Well-formed, but the parser library will not read other files into it.
TEST_F(CheckCommand, CountryXmlTheParserLibraryRefusesHasNoLine)
{
    CleanRegionImage();
    // Written whole and not through CountryXml, because a DOCTYPE has to stand before the root
    // element and that helper puts only the body inside the root.
    image_.Write(XML, "<?xml version=\"1.0\"?>\n<!DOCTYPE audio_country [<!ENTITY e SYSTEM \"/etc/hostname\">]>\n"
                      "<audio_country><PATH_GROUP/>&e;</audio_country>\n");
    const qvtest::ProgramResult result = Check({"--json"});
    EXPECT_EQ(result.status, 1);
    // There is no syntax error to point at, so the line is null and not a number, and the message
    // explains the refusal instead of quoting a position.
    EXPECT_EQ(OnOneLine(result.out), "{\"image\": \"" + image_.path() + "\", \"errors\": 1, \"warnings\": 0, \"findings\": "
                          "[{\"severity\": \"error\", \"kind\": \"xml-malformed\", \"file\": \"" + XML +
                          "\", \"line\": null, \"message\": \"it is well-formed, but the XML parser library refuses "
                          "it (an external entity, or its size); the library reads it as no XML at all: no region "
                          "table and no CE list, so the vendor-country mode applies (subdirectory "
                          "\\\"cmcciot\\\")\"}]}\n");
}

TEST_F(CheckCommand, MalformedProductXmlIsReportedAtItsPath)
{
    CleanRegionImage();
    // The explicit length keeps the trailing NUL that device-tree strings carry; built from the
    // bare literal, the string would stop before it. The name "orca" then selects the file written
    // on the next line.
    image_.Write("/proc/device-tree/audio_hw_config/product_name", std::string("orca\0", 5));
    image_.Write("/chip_prod/etc/audio/audio_cust_config_orca.xml", "<config>\n<item>\n</config>\n");
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, MatchesRegex("error xml-malformed /chip_prod/etc/audio/audio_cust_config_orca.xml:3: it "
                                         "is not well-formed \\(line 3, column [0-9]+: [^\n]*\\); the library "
                                         "hands out this path as the product XML, and its users get no document "
                                         "from it\n"));
}

// One mistake in the country XML with the exact report it must give. The source line and the
// description only label failures; the status is 1 when the report holds an error and 0 when it
// holds warnings or nothing.
struct PlantedCase {
    int line;
    const char *what;
    std::vector<RegionRow> rows; // the table, or none to keep the clean one
    std::string countryXmlBody;  // else this body, when not empty
    int status;
    std::string out;
};

// One planted mistake each, on the clean image; the whole report is compared.
TEST_F(CheckCommand, EachPlantedMistakeGivesItsOneFinding)
{
    const std::vector<PlantedCase> cases = {
        {__LINE__, "row without countryId", {}, R"(<PATH_GROUP>
  <NV boardId="all" vendorCountry="all" countryId="GB" extraPath="uk"/>
  <NV boardId="8563" vendorCountry="cmcciot/cn" extraPath="cmcc"/>
</PATH_GROUP>
)", 1,
         "error row-incomplete " + XML + ":5: row 2 lacks countryId (every row needs boardId, vendorCountry, "
         "countryId and extraPath): the library then uses none of the table and chooses \"normal\" for every "
         "device\n"},
        {__LINE__, "a shadowed row: all/all/GB before 8563/cmcciot/cn/GB",
         {{"all", "qz/spcseas", "all", "uk"}, {"8563", "cmcciot/cn", "CN", "cmcc"}, {"all", "all", "GB", "uk"},
          {"8563", "cmcciot/cn", "GB", "cmcc"}},
         "", 0,
         "warning row-shadowed " + XML + ":7: row 4 (boardId=\"8563\" vendorCountry=\"cmcciot/cn\" "
         "countryId=\"GB\") can never be chosen: row 3 at line 6 (boardId=\"all\" vendorCountry=\"all\" "
         "countryId=\"GB\") comes first and matches every device it matches\n"},
        {__LINE__, "of the rows that shadow a row, the first is named; a repeated row is shadowed by its first",
         {{"8563", "all", "GB", "uk"}, {"all", "cmcciot/cn", "GB", "uk"}, {"8563", "cmcciot/cn", "GB", "cmcc"},
          {"all", "cmcciot/cn", "GB", "uk"}},
         "", 0,
         "warning row-shadowed " + XML + ":6: row 3 (boardId=\"8563\" vendorCountry=\"cmcciot/cn\" "
         "countryId=\"GB\") can never be chosen: row 1 at line 4 (boardId=\"8563\" vendorCountry=\"all\" "
         "countryId=\"GB\") comes first and matches every device it matches\n"
         "warning row-shadowed " + XML + ":7: row 4 (boardId=\"all\" vendorCountry=\"cmcciot/cn\" "
         "countryId=\"GB\") can never be chosen: row 2 at line 5 (boardId=\"all\" vendorCountry=\"cmcciot/cn\" "
         "countryId=\"GB\") comes first and matches every device it matches\n"},
        {__LINE__, "a row with a wildcard is not shadowed by a narrower one",
         {{"8563", "cmcciot/cn", "GB", "uk"}, {"all", "cmcciot/cn", "GB", "uk"}}, "", 0, ""},
        {__LINE__, "extraPath naming no folder", {{"all", "all", "GB", "uk"}, {"all", "all", "FR", "eu"}}, "", 1,
         "error subdir-missing " + ROOT + "eu/: \"eu\" is chosen by row 2 at line 5, but it is not a directory: "
         "a device given it is handed paths to files that do not exist\n"},
        {__LINE__, "extraPath out of the root", {{"all", "all", "GB", "../../../../etc"}}, "", 1,
         "error extra-path-unsafe " + XML + ":4: row 1 has extraPath \"../../../../etc\", which leads out of the "
         "parameter root: a device it matches is handed paths such as "
         "\"/odm/etc/acdbdata/../../../../etc/audio_param.bin\"\n"},
        {__LINE__, "absolute extraPath", {{"all", "all", "GB", "/etc"}}, "", 1,
         "error extra-path-unsafe " + XML + ":4: row 1 has extraPath \"/etc\", which leads out of the parameter "
         "root: a device it matches is handed paths such as \"/odm/etc/acdbdata//etc/audio_param.bin\"\n"},
        {__LINE__, "lower-case country and upper-case wildcard", {{"ALL", "all", "gb", "uk"}}, "", 0,
         "warning country-code " + XML + ":4: row 1 has boardId=\"ALL\" where the wildcard is \"all\": it "
         "matches only that literal value\n"
         "warning country-code " + XML + ":4: row 1 has countryId \"gb\": only the locale \"gb\" alone, or one "
         "ending in \"-gb\", gives it (locales usually end in an upper-case region: en-GB gives GB), so the row "
         "matches only devices with such a locale\n"},
        {__LINE__, "a countryId with a hyphen", {{"all", "all", "en-GB", "uk"}}, "", 0,
         "warning country-code " + XML + ":4: row 1 has countryId \"en-GB\", which no locale gives (the part "
         "after a locale's last hyphen never holds one): the row matches no device\n"},
        {__LINE__, "an empty extraPath, and no file-missing for it", {{"all", "all", "FR", "uk"}, {"all", "all", "GB", ""}},
         "", 1,
         "error extra-path-empty " + XML + ":5: row 2 has an empty extraPath: a device it matches is handed paths "
         "such as \"/odm/etc/acdbdata//audio_param.bin\", straight in the parameter root, and the library "
         "publishes an empty vendor.audio.cust_extra_path, which turns off change detection: no later change "
         "requests a restart of the audio server\n"},
        {__LINE__, "an empty PATH_GROUP", {}, "<PATH_GROUP>\n</PATH_GROUP>\n", 1,
         "error region-table-empty " + XML + ":3: the region table (PATH_GROUP) has no NV rows, yet it still "
         "switches the region-table mode on: every device gets \"normal\" and publishes it, and the CE list and "
         "the vendor-country table are never used\n"},
        {__LINE__, "a lower-case nv", {}, 
         "<PATH_GROUP>\n  <nv boardId=\"all\" vendorCountry=\"all\" countryId=\"FR\" extraPath=\"uk\"/>\n"
         "  <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"GB\" extraPath=\"uk\"/>\n</PATH_GROUP>\n", 0,
         "warning row-skipped " + XML + ":4: <nv> is not an NV element to the XML parser library, which matches "
         "names exactly: the library skips it, so it is no row of the table\n"},
        {__LINE__, "rows wrapped in GROUP", {},
         "<PATH_GROUP>\n  <GROUP>\n    <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"FR\" extraPath=\"uk\"/>\n"
         "  </GROUP>\n  <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"GB\" extraPath=\"uk\"/>\n"
         "</PATH_GROUP>\n", 0,
         "warning row-skipped " + XML + ":4: <GROUP> holds NV rows one level down (line 5): the library reads only "
         "the NV elements directly inside PATH_GROUP, so it skips them\n"},
        {__LINE__, "a second PATH_GROUP", {},
         qvtest::RegionTableXml({{"all", "all", "GB", "uk"}}) +
         "<PATH_GROUP>\n  <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"FR\" extraPath=\"uk\"/>\n"
         "</PATH_GROUP>\n", 0,
         "warning path-group-ignored " + XML + ":6: a further PATH_GROUP: only the first, at line 3, counts, so "
         "the library never reads this one's rows\n"},
        {__LINE__, "a PATH_GROUP nested in the first", {},
         "<PATH_GROUP>\n  <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"GB\" extraPath=\"uk\"/>\n"
         "  <PATH_GROUP><NV boardId=\"all\" vendorCountry=\"all\" countryId=\"FR\" extraPath=\"uk\"/></PATH_GROUP>\n"
         "</PATH_GROUP>\n", 0,
         "warning path-group-ignored " + XML + ":5: a further PATH_GROUP: only the first, at line 3, counts, so "
         "the library never reads this one's rows\n"},
        {__LINE__, "three-digit regions are countries", {{"all", "all", "419", "uk"}}, "", 0, ""},
        {__LINE__, "a CE list beside the region table", {},
         qvtest::RegionTableXml({{"all", "all", "GB", "uk"}}) + "<PROJECT_GROUP><NV ID=\"FR\"/></PROJECT_GROUP>\n",
         0,
         "warning ce-list-unused " + XML + ":6: the country XML holds a CE country list (PROJECT_GROUP) beside "
         "the region table (PATH_GROUP, line 3): the region table decides, and the CE list is never "
         "consulted\n"},
    };
    for (const PlantedCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.what);
        // All cases share one image, so the clean state is written again first; this overwrites
        // the XML that the case before it planted.
        CleanRegionImage();
        // A table wins over a body when a case has both.
        if (!c.rows.empty()) {
            image_.RegionTable(c.rows);
        } else if (!c.countryXmlBody.empty()) {
            image_.CountryXml(c.countryXmlBody);
        }
        const qvtest::ProgramResult result = Check();
        EXPECT_EQ(result.status, c.status);
        // The full text is compared, so an unexpected extra finding fails a case just as a missing
        // one does, which also covers the two cases that expect no output.
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

// Like PlantedCase, but the mistake is a function that changes files, since links, directories and
// short nodes cannot be expressed as XML text. It runs after the clean image is complete and may
// remove parts of it.
struct PlantedFileCase {
    int line;
    const char *what;
    std::function<void(const DeviceImage &)> plant; // on the clean image
    int status;
    std::string out;
};

const std::string QCOM_NODE = "/proc/device-tree/rootparam/qcom,boardid";
// Comes after QCOM_NODE in the order the expected messages list, so once it exists it takes the
// place of the good node that the clean image holds.
const std::string VORN_NODE = "/proc/device-tree/vorn,boardid";

// Mistakes in the image's files rather than in the XML's text.
TEST_F(CheckCommand, EachPlantedFileGivesItsOneFinding)
{
    // Common tail of both messages about an unreadable XML. The subdirectory follows from the
    // stored vendor country "cmcciot/cn" that Device sets.
    const std::string noXml = "the library counts the country XML as absent: no region table and no CE list, so "
                              "the vendor-country mode applies (subdirectory \"cmcciot\")\n";
    // A board id needs four cells of 4 bytes, 16 in all, so nodes of 12 and 15 bytes are both too
    // short. Only row 1 of the clean table names a board, which is why the messages speak of row 1
    // alone.
    const std::vector<PlantedFileCase> cases = {
        {__LINE__, "the country XML is a directory",
         [](const DeviceImage &image) {
             // The clean image already has a regular file at this path, so it has to go before a
             // directory can take the name.
             fs::remove(image.path() + XML);
             image.MakeDir(XML);
         },
         1, "error xml-unreadable " + XML + ": it is a directory, not a file: " + noXml},
        {__LINE__, "the country XML is a link to nothing",
         [](const DeviceImage &image) {
             // create_symlink fails if the name exists, hence the removal. The relative target is
             // looked up beside the link, where there is no such file.
             fs::remove(image.path() + XML);
             fs::create_symlink("missing.xml", image.path() + XML);
         },
         1, "error xml-unreadable " + XML + ": it is a link that leads nowhere in the image: " + noXml},
        {__LINE__, "the chosen board node is short, an earlier one good",
         [](const DeviceImage &image) { image.Write(VORN_NODE, std::string(12, '\0')); }, 1,
         "error board-id-missing " + VORN_NODE + ": node " + VORN_NODE + " holds 12 bytes, fewer than 16, so the "
         "device has no board id (the library reads only the last node that exists, so " + QCOM_NODE +
         " is not read): row 1 of the region table names a board and never matches\n"},
        {__LINE__, "a board node of 15 bytes",
         [](const DeviceImage &image) { image.Write(QCOM_NODE, std::string(15, '\1')); }, 1,
         "error board-id-missing " + QCOM_NODE + ": node " + QCOM_NODE + " holds 15 bytes, fewer than 16, so the "
         "device has no board id: row 1 of the region table names a board and never matches\n"},
        {__LINE__, "a later board node is a link to nothing",
         [](const DeviceImage &image) {
             // create_symlink makes no parent folders, and create_directories accepts a folder
             // that is already there, so the plant does not depend on what the clean image
             // created.
             fs::create_directories(fs::path(image.path() + VORN_NODE).parent_path());
             fs::create_symlink("no-such-node", image.path() + VORN_NODE);
         },
         0, "warning board-node-dangling " + VORN_NODE + ": a link that leads nowhere in the image: the library "
            "counts it as absent and reads " + QCOM_NODE + " instead\n"},
        {__LINE__, "no board node while a row names a board",
         [](const DeviceImage &image) { fs::remove(image.path() + QCOM_NODE); }, 1,
         "error board-id-missing " + XML + ":4: none of /proc/device-tree/rootparam/mtk,boardid, " + QCOM_NODE +
         ", " + VORN_NODE + " exists, so the device has no board id: row 1 of the region table names a board and "
         "never matches\n"},
        {__LINE__, "no board node, no row names a board",
         [](const DeviceImage &image) {
             // Removing the node alone is the case above. Swapping the table as well leaves no row
             // that names a board, so the missing id affects nothing and no finding is due.
             fs::remove(image.path() + QCOM_NODE);
             image.RegionTable({{"all", "all", "GB", "uk"}});
         },
         0, ""},
    };
    for (const PlantedFileCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.what);
        // The plants replace files by links and folders: those trees start afresh.
        fs::remove_all(image_.path() + "/chip_prod");
        // BoardId rewrites only the qcom node, so a vorn node planted by an earlier case would
        // otherwise stay and override it in the later ones.
        fs::remove_all(image_.path() + "/proc");
        CleanRegionImage();
        // Has to follow CleanRegionImage, which would otherwise write over the planted state or
        // through a planted link.
        c.plant(image_);
        const qvtest::ProgramResult result = Check();
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

// The audio service runs as its own user: root reads what it may not.
TEST_F(CheckCommand, CountryXmlOthersMayNotReadIsNamed)
{
    CleanRegionImage();
    fs::permissions(image_.path() + XML, fs::perms::owner_read | fs::perms::owner_write);
    const qvtest::ProgramResult result = Check();
    // Permission bits do not stop root from reading, so the outcome depends on who runs the test:
    // root gets a warning and status 0, another user a real read failure and status 1. Both
    // branches are needed for the test to hold in either environment.
    if (geteuid() == 0) {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "warning xml-unreadable " + XML + ": its mode 0600 gives others no read permission: "
                              "this check runs as root and reads it, but the audio service may not, and then it "
                              "counts the country XML as absent: no region table and no CE list\n");
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.out, testing::StartsWith("error xml-unreadable " + XML + ": it cannot be read "
                                                    "(permission denied): the library counts the country XML as "
                                                    "absent"));
    }
}

// Only direct NV children of the first PATH_GROUP are rows, as the library
// counts them; comments, other elements and nested NVs take no number.
TEST_F(CheckCommand, RowNumbersAndLinesAreTheLibrarysRows)
{
    CleanRegionImage();
    image_.CountryXml(R"(<PATH_GROUP>
  <!-- <NV boardId="all" vendorCountry="all" countryId="all" extraPath="uk"/> -->
  <note/>
  <wrap><NV boardId="all" vendorCountry="all" countryId="all" extraPath="uk"/></wrap>
  <NV boardId="all" vendorCountry="all" countryId="GB" extraPath="uk"/>
  <NV boardId="8563" vendorCountry="all" countryId="GB" extraPath="cmcc"/>
</PATH_GROUP>
<PATH_GROUP>
  <NV boardId="all" vendorCountry="all" countryId="all" extraPath="missing"/>
</PATH_GROUP>
)");
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "warning row-skipped " + XML + ":5: <note> inside PATH_GROUP is not a row: the library "
                          "skips it\n"
                          "warning row-skipped " + XML + ":6: <wrap> holds NV rows one level down (line 6): the "
                          "library reads only the NV elements directly inside PATH_GROUP, so it skips them\n"
                          "warning path-group-ignored " + XML + ":10: a further PATH_GROUP: only the first, at "
                          "line 3, counts, so the library never reads this one's rows\n"
                          "warning row-shadowed " + XML + ":8: row 2 (boardId=\"8563\" vendorCountry=\"all\" "
                          "countryId=\"GB\") can never be chosen: row 1 at line 7 (boardId=\"all\" "
                          "vendorCountry=\"all\" countryId=\"GB\") comes first and matches every device it "
                          "matches\n");
}

TEST_F(CheckCommand, FileOfTheDefaultSetMissingElsewhereIsAWarning)
{
    CleanRegionImage();
    // normal/ keeps its copy, so "uk", chosen by row 2, now lacks a file that the default set has.
    fs::remove(image_.path() + ROOT + "uk/audio_policy.xml");
    EXPECT_EQ(Check().status, 0);
    // The same image and the same finding as before: --strict changes only the exit status.
    const qvtest::ProgramResult strict = Check({"--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "warning file-missing " + ROOT + "uk/audio_policy.xml: normal/ has audio_policy.xml, uk/ "
                          "does not: a device given \"uk\" by row 2 at line 5 is handed a path to nothing\n");
    const qvtest::ProgramResult json = Check({"--json", "--strict"});
    EXPECT_EQ(json.status, 1);
    // Even with --strict the finding keeps the severity "warning" and is counted under warnings,
    // with errors at 0. The line is null because the file is missing and has no line to name.
    EXPECT_EQ(OnOneLine(json.out), "{\"image\": \"" + image_.path() + "\", \"errors\": 0, \"warnings\": 1, \"findings\": "
                        "[{\"severity\": \"warning\", \"kind\": \"file-missing\", \"file\": \"" + ROOT +
                        "uk/audio_policy.xml\", \"line\": null, \"message\": \"normal/ has audio_policy.xml, uk/ "
                        "does not: a device given \\\"uk\\\" by row 2 at line 5 is handed a path to nothing\"}]}\n");
}

TEST_F(CheckCommand, ControlCharactersInANameNeverBreakTheLine)
{
    CleanRegionImage();
    // A file name with a newline in it, present only in the default set. The two sets that rows
    // choose, cmcc and uk, both lack it, so two findings are due; cmcciot lacks it too but is not
    // chosen by any row, so it is not reported.
    image_.Write(ROOT + "normal/a\nb", "p");
    // The newline appears as the four characters \x0A, which keeps each finding on one output line
    // for tools that read the report line by line.
    EXPECT_EQ(Check().out, "warning file-missing " + ROOT + "cmcc/a\\x0Ab: normal/ has a\\x0Ab, cmcc/ does not: a "
                           "device given \"cmcc\" by row 1 at line 4 is handed a path to nothing\n"
                           "warning file-missing " + ROOT + "uk/a\\x0Ab: normal/ has a\\x0Ab, uk/ does not: a device "
                           "given \"uk\" by row 2 at line 5 is handed a path to nothing\n");
}

TEST_F(CheckCommand, JsonCarriesLinesAndEscapesControlCharacters)
{
    CleanRegionImage();
    // A character reference: a tab written as it is reads as a blank.
    image_.RegionTable({{"all", "all", "GB", "uk&#9;"}});
    const qvtest::ProgramResult result = Check({"--json"});
    EXPECT_EQ(result.status, 1);
    // Two layers of escaping meet here. The message first shows the tab as \x09, and JSON then
    // doubles that backslash, so the output holds \\x09, and this C++ literal doubles each of them
    // again. The control character alone makes the path count as unsafe.
    EXPECT_EQ(OnOneLine(result.out), "{\"image\": \"" + image_.path() + "\", \"errors\": 1, \"warnings\": 0, \"findings\": "
                          "[{\"severity\": \"error\", \"kind\": \"extra-path-unsafe\", \"file\": \"" + XML +
                          "\", \"line\": 4, \"message\": \"row 1 has extraPath \\\"uk\\\\x09\\\", which leads out "
                          "of the parameter root: a device it matches is handed paths such as "
                          "\\\"/odm/etc/acdbdata/uk\\\\x09/audio_param.bin\\\"\"}]}\n");
}

TEST_F(CheckCommand, CeSwitchBesideARegionTableIsNeverConsulted)
{
    CleanRegionImage();
    image_.SetProperty("ro.config.ce_authenticate", "1");
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "warning ce-list-unused " + XML + ":3: ro.config.ce_authenticate is 1, but the region "
                          "table (PATH_GROUP, line 3) decides: the CE switch is never consulted\n");
}

// Outside region-table mode the CE set, the vendor country's set and the
// default are what a device can be given.
TEST_F(CheckCommand, CeListImageChecksItsEntriesAndItsSets)
{
    // Starts from Device and not from the clean region image, because a PATH_GROUP would switch
    // the CE list off.
    Device();
    image_.CountryXml("<PROJECT_GROUP>\n  <NV ID=\"FR\"/>\n  <NV ID=\"gb\"/>\n</PROJECT_GROUP>\n");
    ParamSet("normal");
    // Only one of the two default files is written, so ce/ exists but is incomplete. cmcciot/ is
    // not created at all, which gives the error about a missing directory and with it status 1.
    image_.Write(ROOT + "ce/audio_param.bin", "p");
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "warning country-code " + XML + ":5: entry 2 of the CE list has ID \"gb\": only the locale \"gb\" "
              "alone, or one ending in \"-gb\", gives it (locales usually end in an upper-case region: en-GB gives "
              "GB), so it selects only devices with such a locale\n"
              "warning file-missing " + ROOT + "ce/audio_policy.xml: normal/ has audio_policy.xml, ce/ does not: a "
              "device given \"ce\" by the CE mode is handed a path to nothing\n"
              "error subdir-missing " + ROOT + "cmcciot/: \"cmcciot\" is chosen by the stored vendor country "
              "\"cmcciot/cn\", but it is not a directory: a device given it is handed paths to files that do not "
              "exist\n");
}

TEST_F(CheckCommand, CeEntryWithoutIdIsAnError)
{
    Device();
    // XML attribute names are case-sensitive, so "id" does not supply the ID that entry 2 needs.
    image_.CountryXml("<PROJECT_GROUP>\n  <NV ID=\"FR\"/>\n  <NV id=\"DE\"/>\n</PROJECT_GROUP>\n");
    ParamSet("normal");
    // With the vendor country's set in place, the incomplete entry is the only finding. No ce/
    // directory exists either, but the unusable list cannot select it, so its absence is not
    // reported.
    ParamSet("cmcciot");
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "error ce-entry-incomplete " + XML + ":5: entry 2 of the CE list lacks ID: the library "
                          "then uses none of the list, so no country selects the CE parameter set\n");
}

// inspect names the unreadable entry's effect, not a missing list.
TEST_F(CheckCommand, InspectAfterACeEntryWithoutIdSaysTheListIsUnused)
{
    Device();
    // Entry 1 is "GB", which the device's locale en-GB would match. The bad second entry still
    // discards the whole list, so the choice falls to the vendor country.
    image_.CountryXml("<PROJECT_GROUP>\n  <NV ID=\"GB\"/>\n  <NV id=\"DE\"/>\n</PROJECT_GROUP>\n");
    ParamSet("normal");
    const qvtest::ProgramResult result = Tool({"inspect"});
    // inspect describes what the library chooses and does not judge the image, so it succeeds on
    // an image for which check returns 1.
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, testing::HasSubstr("  why             no region table, CE not in force (an entry of the "
                                               "CE country list cannot be read (quorvantis check names it), so the "
                                               "library uses none of the list); the stored vendor country is in "
                                               "the vendor-country table\n"));
}

// The published value was empty, so the library compares nothing: refresh
// says so rather than "unchanged".
TEST_F(CheckCommand, RefreshAfterAnEmptyPublicationNamesWhyNoRestart)
{
    // The test needs the tool to restart itself before the library loads, which does not work in
    // an emulated process.
    if (*QV_TOOL_EMULATOR != '\0') {
        GTEST_SKIP() << "under user-mode emulation the tool cannot restart itself before the library loads";
    }
    CleanRegionImage();
    // With the initial locale en-GB, row 1 applies and an empty value is published. The refresh
    // below changes the locale to fr-FR, so row 2 then chooses "uk" and there is a real change to
    // compare with the empty value.
    image_.RegionTable({{"all", "all", "GB", ""}, {"all", "all", "FR", "uk"}});
    const qvtest::ProgramResult result = Tool({"refresh", "persist.sys.locale=fr-FR"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "set persist.sys.locale=fr-FR\nno restart requested: vendor.audio.cust_extra_path is "
                          "empty, so the library has nothing to compare with; the customization now chosen is "
                          "\"uk\"\n");
    // The fallback is a word the store would not hold by itself, so this tells a property that was
    // not set from one set to an empty value.
    EXPECT_EQ(image_.PropertyOr("vendor.hifi.watchdog.come", "unset"), "unset");
}

TEST_F(CheckCommand, NoParameterRootIsAnError)
{
    // Sets the board, vendor country and locale but no parameter set, so none of the four roots
    // exists. The finding is filed under the first root in the list.
    Device();
    const qvtest::ProgramResult result = Check();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "error no-parameter-root /odm/etc/acdbdata/: none of the parameter roots "
                          "/odm/etc/acdbdata/, /product/etc/acdbdata/, /vendor/etc/acdbdata/, "
                          "/system/etc/acdbdata/ is a readable directory: the library hands every file name back "
                          "unchanged\n");
}

// Nothing at data/properties may stall or fail a run: a store that is no
// file of a store's size is a finding of check, and the others go on
// without it, saying so in one line.
TEST_F(CheckCommand, PropertyStoreThatIsNoStoreIsAFindingAndStallsNothing)
{
    const std::string store = image_.path() + "/data/properties";
    // The plants are plain function pointers, which works because the lambdas capture nothing and
    // take the path as an argument. They return void because the ASSERT macros leave a function
    // with a bare return.
    const struct {
        int line;
        const char *what;
        void (*plant)(const std::string &);
        std::string problem;
    } cases[] = {
        {__LINE__, "a FIFO", [](const std::string &path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "is not a regular file"},
        {__LINE__, "a directory", [](const std::string &path) { fs::create_directories(path + "/x"); },
         "is not a regular file"},
        // Sparse: the size is what counts, not the blocks.
        {__LINE__, "a store of 2 MiB", [](const std::string &path) {
             std::ofstream(path) << "persist.sys.locale=en-GB\n";
             // Extends the file with a hole to 2 << 20 = 2097152 bytes, twice the limit of
             // 1048576. The valid locale line at its start shows that the size alone rules the
             // store out.
             ASSERT_EQ(truncate(path.c_str(), 2 << 20), 0);
         }, "is larger than 1 MiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.what);
        // Clears what the case before it planted. CleanRegionImage writes to this path, and
        // opening a left-over FIFO for writing would block with no reader, while a directory
        // cannot be opened as a file.
        fs::remove_all(store);
        CleanRegionImage();
        // The clean image has just created a regular store here; mkfifo and the directory plant
        // both need the name to be free.
        fs::remove_all(store);
        c.plant(store);
        const qvtest::ProgramResult text = Check();
        EXPECT_EQ(text.status, 1);
        // The image's store is named to the tool by QUORVANTIS_PROPERTIES here.
        EXPECT_THAT(text.out, MatchesRegex("error property-store " + store + ": the property store " +
                                           c.problem + ": the tool reads it as no store, .*\n(.*\n)*"));
        const qvtest::ProgramResult json = Check({"--json"});
        EXPECT_EQ(json.status, 1);
        EXPECT_THAT(json.out, testing::HasSubstr("\"kind\": \"property-store\""));
        std::vector<std::string> argv = {QV_TOOL_PATH, "inspect", "--json"};
        if (*QV_TOOL_EMULATOR != '\0') {
            argv.insert(argv.begin(), QV_TOOL_EMULATOR);
        }
        const qvtest::ProgramResult inspect = qvtest::RunProgram(argv);
        EXPECT_EQ(inspect.status, 0);
        // The board id comes from the device-tree node and not from a property, so it is still
        // reported although the store was refused.
        EXPECT_THAT(inspect.out, testing::StartsWith("{\n  \"board\": \"8563\",\n"));
        // The whole error output is compared, so the notice must appear exactly once.
        EXPECT_EQ(inspect.err, "quorvantis: the property store " + store + " " + c.problem +
                                   ": the run goes on without one\n");
    }
}

// An image with a malformed XML, and a region-table image, where the library
// publishes its choice while it loads: neither run changes a byte of the image.
TEST_F(CheckCommand, LeavesTheImageUnchanged)
{
    CleanRegionImage();
    image_.CountryXml("<PATH_GROUP>\n  <NV boardId=\"all\" vendorCountry=\"all\" countryId=\"GB\" extraPath=\"uk\">\n"
                      "</PATH_GROUP>\n");
    // Adds a missing file to the malformed XML, so that the run has more than one kind of mistake
    // to look into.
    fs::remove(image_.path() + ROOT + "uk/audio_policy.xml");
    // Taken after the last change to the image, so a later difference can only come from the runs
    // of the tool.
    const auto before = qvtest::SnapshotTree(image_.path());
    EXPECT_EQ(Check().status, 1);
    EXPECT_EQ(Check({"--json", "--strict"}).status, 1);
    // The snapshots hold modes and file contents by path, so a created, removed or rewritten file
    // would show, the property store included.
    EXPECT_EQ(qvtest::SnapshotTree(image_.path()), before);
}

TEST_F(CheckCommand, RegionTableImageIsLeftUnchangedByTheLoadTimePublication)
{
    if (*QV_TOOL_EMULATOR != '\0') {
        GTEST_SKIP() << "under user-mode emulation the tool cannot restart itself before the library "
                        "loads, so the load-time publication reaches the image's own store";
    }
    CleanRegionImage();
    // Well-formed, unlike the test above, so the table is in force and the library has a choice to
    // publish while it loads. Row 3 leads out of the parameter root, which is an error and
    // accounts for status 1.
    image_.RegionTable({{"all", "all", "GB", "uk"}, {"all", "all", "GB", "eu"}, {"all", "all", "FR", "../x"}});
    fs::remove(image_.path() + ROOT + "uk/audio_policy.xml");
    const auto before = qvtest::SnapshotTree(image_.path());
    EXPECT_EQ(Check().status, 1);
    EXPECT_EQ(Check({"--json"}).status, 1);
    // The store at data/properties is part of the tree, so a publication that reached it would
    // make the snapshots differ.
    EXPECT_EQ(qvtest::SnapshotTree(image_.path()), before);
}

} // namespace
