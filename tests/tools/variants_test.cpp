// "variants" against "inspect" on images that hold each variant's facts for
// real: the tool's scratch stores and board overlay must make the library
// decide exactly as on such a device.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/support/device_image.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The tool's standard output, run with none of the caller's image settings;
// the run must succeed.
std::string RunTool(const std::vector<std::string> &arguments)
{
    // These guards are named locals so that they last until the function returns and thus cover
    // RunProgram; unnamed temporaries would be gone at the end of their own statements.
    const qvtest::ScopedEnv root("QUORVANTIS_ROOT", "");
    const qvtest::ScopedEnv properties("QUORVANTIS_PROPERTIES", "");
    const qvtest::ScopedEnv oemStore("QUORVANTIS_OEMINFO", "");
    const qvtest::ScopedEnv overlay("QUORVANTIS_OVERLAY", "");
    std::vector<std::string> argv = {QV_TOOL};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const qvtest::ProgramResult result = qvtest::RunProgram(argv);
    // ASSERT cannot be used in a function that returns a value, so a failed run is recorded here
    // and its output still goes back to the caller.
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// Every value of key in a JSON text, in order, as written.
std::vector<std::string> Values(const std::string &json, const std::string &key)
{
    // Matches null, booleans and strings, but not numbers, and expects exactly one space after the
    // colon. The string branch steps over backslash escapes, so an escaped quote does not end the
    // value. The key's own quotes keep path from matching a longer name such as path_bytes.
    const std::regex pattern("\"" + key + "\": (null|true|false|\"(?:[^\"\\\\]|\\\\.)*\")");
    std::vector<std::string> values;
    for (std::sregex_iterator it(json.begin(), json.end(), pattern), end; it != end; ++it) {
        // Group 1 keeps the quotes of a string, so the string "null" stays distinct from a bare
        // null.
        values.push_back((*it)[1]);
    }
    return values;
}

// One combination of facts. The board is held twice, as text for the --board argument and as cells
// for the image's node, and the two must spell the same identifier.
struct Facts {
    std::string board; // the node's four cells, low bytes
    std::array<uint8_t, 4> cells;
    std::string vendorCountry;
    std::string locale;
    std::string ce;
};

// A copy of a sample device that holds the facts itself.
void HoldFacts(const qvtest::TempDir &image, const std::string &sample, const Facts &facts)
{
    fs::copy(std::string(QV_EXAMPLES) + "/" + sample, image.path(), fs::copy_options::recursive);
    std::string node(16, '\0');
    for (size_t cell = 0; cell < 4; ++cell) {
        // Puts the number in the last byte of its four-byte cell: for 8, 5, 6, 3 these are bytes
        // 3, 7, 11 and 15, and the rest stay zero.
        node[cell * 4 + 3] = static_cast<char>(facts.cells[cell]);
    }
    // With the copy gone, WriteFile creates the file anew. fs::remove just returns false if the
    // sample has no such file.
    fs::remove(image.path() + "/proc/device-tree/rootparam/qcom,boardid");
    image.WriteFile("proc/device-tree/rootparam/qcom,boardid", node);
    fs::remove(image.path() + "/data/oeminfo/18.bin");
    image.WriteFile("data/oeminfo/18.bin", facts.vendorCountry);
    // The sample's own properties are read before the file is removed, as the new text is the old
    // one with two lines added. The old text must end in a newline, or the locale would run on
    // from its last line.
    const std::string store = qvtest::ReadFileText(image.path() + "/data/properties");
    fs::remove(image.path() + "/data/properties");
    image.WriteFile("data/properties",
                    store + "persist.sys.locale=" + facts.locale + "\nro.config.ce_authenticate=" + facts.ce + "\n");
}

std::string Joined(const std::vector<std::string> &values)
{
    std::string text;
    for (const std::string &value : values) {
        text += (text.empty() ? "" : ",") + value;
    }
    return text;
}

// Runs variants once over the whole cross product, then builds a real image for one combination
// after another, runs inspect on it and compares that answer with the matching slice of the
// variants output.
void CheckAgainstInspect(const std::string &sample, const std::vector<Facts> &boards,
                         const std::vector<std::string> &vendors, const std::vector<std::string> &locales,
                         const std::vector<std::string> &switches)
{
    std::vector<std::string> boardIds;
    for (const Facts &board : boards) {
        boardIds.push_back(board.board);
    }
    const std::string rows = RunTool({"--root", QV_EXAMPLES "/" + sample, "variants", "--json", "--board",
                                      Joined(boardIds), "--vendor", Joined(vendors), "--locale", Joined(locales),
                                      "--ce", Joined(switches), "audio_param.bin", "audio_policy.xml"});
    const char *const keys[] = {"board", "vendor_country", "mode", "subdirectory", "path", "exists"};
    std::vector<std::vector<std::string>> variantValues;
    for (const char *key : keys) {
        variantValues.push_back(Values(rows, key));
    }
    // Index 2 is mode, which appears once per variant, so its count must be the full product: 2
    // boards, 4 vendors, 4 locales and 1 switch give 32.
    ASSERT_EQ(variantValues[2].size(), boards.size() * vendors.size() * locales.size() * switches.size());
    // Counts variants in the order the tool prints them. The loops must keep the order board,
    // vendor, locale, switch, with the switch changing fastest, or slices would be compared with
    // the wrong image.
    size_t row = 0;
    for (const Facts &board : boards) {
        for (const std::string &vendor : vendors) {
            for (const std::string &locale : locales) {
                for (const std::string &ce : switches) {
                    Facts facts = board;
                    facts.vendorCountry = vendor;
                    facts.locale = locale;
                    facts.ce = ce;
                    SCOPED_TRACE(sample + ": " + board.board + " " + vendor + " " + locale + " " + ce);
                    qvtest::TempDir image;
                    // Clears the way for fs::copy to create the directory itself. fs::remove takes
                    // only an empty directory, so this has to come before HoldFacts.
                    fs::remove(image.path());
                    HoldFacts(image, sample, facts);
                    const std::string inspected =
                        RunTool({"--root", image.path(), "inspect", "--json", "audio_param.bin", "audio_policy.xml"});
                    for (size_t k = 0; k < variantValues.size(); ++k) {
                        const std::vector<std::string> expected = Values(inspected, keys[k]);
                        // Keys differ in how often they appear per variant, as two files are asked
                        // for, so the width is taken from inspect. With a width of 2, row 3 covers
                        // values 6 and 7.
                        const size_t perRow = expected.size();
                        // With a width of 0 both sides would be empty and compare equal, proving
                        // nothing.
                        ASSERT_GT(perRow, 0u) << keys[k];
                        const std::vector<std::string> got(variantValues[k].begin() + row * perRow,
                                                           variantValues[k].begin() + (row + 1) * perRow);
                        EXPECT_EQ(got, expected) << keys[k];
                    }
                    ++row;
                }
            }
        }
    }
}

TEST(Variants, DecideAsInspectOnARegionTableDevice)
{
    QV_REQUIRE_DEVICE_ROOT();
    // The empty strings are placeholders that CheckAgainstInspect overwrites for each combination.
    // The locale fr has no region part, unlike the other three.
    CheckAgainstInspect("sample-device", {{"8563", {8, 5, 6, 3}, "", "", ""}, {"1234", {1, 2, 3, 4}, "", "", ""}},
                        {"cmcciot/cn", "qz/spcseas", "demo/spcseas", "unicomiot/cn"},
                        {"zh-Hans-CN", "en-GB", "fr-FR", "fr"}, {"1"});
}

TEST(Variants, DecideAsInspectOnCeAndVendorCountryDevices)
{
    QV_REQUIRE_DEVICE_ROOT();
    for (const char *sample : {"ce-device", "vendor-device"}) {
        // Gives 1 × 4 × 2 × 3 = 24 variants per sample. The switch values include true, to be
        // judged just as inspect judges it.
        CheckAgainstInspect(sample, {{"0000", {0, 0, 0, 0}, "", "", ""}},
                            {"cmcciot/cn", "qz/gcf", "demo/gcf", "nowhere/xx"}, {"fr-FR", "en-US"},
                            {"1", "true", "0"});
    }
}

// A path on the device, with its closing slash. It serves both to plant files in the image and to
// spell the paths expected in the output, which carry no image prefix.
const std::string ROOT = "/odm/etc/acdbdata/";

struct ExplainCase {
    int line;
    const char *what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the image they are given.
    void (*plant)(const qvtest::DeviceImage &);
    std::string steps; // the lines after the variant's own line
};

// The steps of one variant of the image's own facts, in the library's order.
TEST(Variants, ExplainGivesTheStepsInTheLibrarysOrder)
{
    QV_REQUIRE_DEVICE_ROOT();
    const ExplainCase cases[] = {
        {__LINE__, "region table, no board node",
         [](const qvtest::DeviceImage &image) {
             image.VendorCountry("cmcciot/cn");
             // The first matching row ends the steps: row 4 fits GB from the en-GB locale and
             // picks uk, so row 5 is never mentioned although it would fit too.
             image.RegionTable({{"8563", "all", "all", "a"}, {"all", "qz/gcf", "all", "b"},
                                {"all", "all", "FR", "c"}, {"all", "all", "GB", "uk"}, {"all", "all", "all", "x"}});
         },
         "  1. region table: 5 rows\n  2. vendor country: cmcciot/cn\n  3. row 1: boardId 8563 \u2260 (none)\n"
         "  4. row 2: vendorCountry qz/gcf \u2260 cmcciot/cn\n  5. row 3: countryId FR \u2260 GB\n"
         "  6. row 4: matches: \"uk\"\n"},
        {__LINE__, "region table, no vendor country",
         [](const qvtest::DeviceImage &image) { image.RegionTable({{"all", "all", "all", "uk"}}); },
         "  1. region table: 1 row\n  2. vendor country: cannot be read, so no row is tried: \"normal\"\n"},
        {__LINE__, "region table, no row matches",
         [](const qvtest::DeviceImage &image) {
             // With a region table the stored demo/gcf is compared as qz/gcf, so even a row that
             // names demo/gcf does not match.
             image.VendorCountry("demo/gcf");
             image.RegionTable({{"all", "demo/gcf", "all", "uk"}});
         },
         "  1. region table: 1 row\n  2. vendor country: qz/gcf\n  3. row 1: vendorCountry demo/gcf \u2260 qz/gcf\n"
         "  4. no row matches: \"normal\"\n"},
        {__LINE__, "CE list, the country not on it, a stored value with no entry",
         [](const qvtest::DeviceImage &image) {
             // Without a region table the stored text itself is looked up, so the step shows
             // demo/gcf and not qz/gcf.
             image.VendorCountry("demo/gcf");
             image.CeList({"FR", "DE"});
         },
         "  1. CE: ro.config.ce_authenticate is not 1, and the country GB is not on the CE list (FR DE): not in "
         "force\n  2. vendor-country table: the stored value demo/gcf has no entry\n  3. default: \"normal\"\n"},
        {__LINE__, "CE forced by the switch",
         [](const qvtest::DeviceImage &image) { image.SetProperty("ro.config.ce_authenticate", "1"); },
         "  1. CE: ro.config.ce_authenticate is 1: \"ce\"\n"},
        {__LINE__, "the vendor-country table decides",
         [](const qvtest::DeviceImage &image) { image.VendorCountry("unicomiot/cn"); },
         "  1. CE: ro.config.ce_authenticate is not 1, and there is no CE country list: not in force\n"
         "  2. vendor-country table: the stored value unicomiot/cn has the entry \"telecomiot\"\n"},
    };
    for (const ExplainCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.what);
        const qvtest::DeviceImage image;
        image.Write(ROOT + "normal/audio_param.bin", "p");
        image.SetProperty("persist.sys.locale", "en-GB");
        // Runs after the common folder and locale are in place, adding only what sets this case
        // apart.
        c.plant(image);
        const std::string out = RunTool({"--root", image.path(), "variants", "--explain"});
        // The newline in front ties the match to the start of a line.
        const size_t steps = out.find("\nvariant 1: ");
        ASSERT_NE(steps, std::string::npos) << out;
        // Searching from steps + 1 skips that leading newline and finds the one ending the
        // variant's line. The comparison then runs to the end of the output, so anything printed
        // after the steps fails the test.
        EXPECT_EQ(out.substr(out.find('\n', steps + 1) + 1), c.steps);
    }
}

// Every file of any parameter folder, where each variant is sent for it.
TEST(Variants, AllFilesListsEveryFileOfEveryFolder)
{
    QV_REQUIRE_DEVICE_ROOT();
    const qvtest::DeviceImage image;
    image.VendorCountry("cmcciot/cn");
    // Sends en-GB to uk, while fr-FR matches no row and goes to normal.
    image.RegionTable({{"all", "all", "GB", "uk"}});
    image.Write(ROOT + "normal/a.bin", "p");
    image.Write(ROOT + "normal/b.xml", "p");
    image.Write(ROOT + "uk/a.bin", "p");
    image.Write(ROOT + "uk/c.bin", "p");
    // Neither locale is sent to eu, yet d.bin must be listed for both, since names are gathered
    // from all the folders.
    image.Write(ROOT + "eu/d.bin", "p");
    const std::string json =
        RunTool({"--root", image.path(), "variants", "--all-files", "--json", "--locale", "en-GB,fr-FR"});
    EXPECT_EQ(Values(json, "name"), (std::vector<std::string> {"\"a.bin\"", "\"b.xml\"", "\"c.bin\"", "\"d.bin\"",
                                                               "\"a.bin\"", "\"b.xml\"", "\"c.bin\"", "\"d.bin\""}));
    // A path names the variant's own folder even when the file is missing there: b.xml is given
    // under uk although only normal holds it.
    EXPECT_EQ(Values(json, "path"),
              (std::vector<std::string> {"\"" + ROOT + "uk/a.bin\"", "\"" + ROOT + "uk/b.xml\"", "\"" + ROOT + "uk/c.bin\"",
                                         "\"" + ROOT + "uk/d.bin\"", "\"" + ROOT + "normal/a.bin\"",
                                         "\"" + ROOT + "normal/b.xml\"", "\"" + ROOT + "normal/c.bin\"",
                                         "\"" + ROOT + "normal/d.bin\""}));
    // Follows from the files planted above: uk holds a.bin and c.bin, normal holds a.bin and
    // b.xml, and d.bin is in neither.
    EXPECT_EQ(Values(json, "exists"),
              (std::vector<std::string> {"true", "false", "true", "false", "true", "true", "false", "false"}));
}

} // namespace
