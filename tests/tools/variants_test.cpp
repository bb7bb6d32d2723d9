// "variants" against "inspect" on images that hold each variant's facts for
// real: the tool's scratch stores and board overlay must make the library
// decide exactly as on such a device.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The tool's standard output, run with none of the caller's image settings;
// the run must succeed.
std::string RunTool(const std::vector<std::string> &arguments)
{
    // These four settings stay in scope until the function returns, so they cover the whole run of
    // the child program.
    const qvtest::ScopedEnv root("QUORVANTIS_ROOT", "");
    const qvtest::ScopedEnv properties("QUORVANTIS_PROPERTIES", "");
    const qvtest::ScopedEnv oemStore("QUORVANTIS_OEMINFO", "");
    const qvtest::ScopedEnv overlay("QUORVANTIS_OVERLAY", "");
    std::vector<std::string> argv = {QV_TOOL};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const qvtest::ProgramResult result = qvtest::RunProgram(argv);
    // An ASSERT needs a function that returns void, so a failed run is only recorded here and its
    // output still goes back to the caller.
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// Every value of key in a JSON text, in order, as written.
std::vector<std::string> Values(const std::string &json, const std::string &key)
{
    // Matches null, true, false or a quoted string, where a backslash takes the next character
    // with it so that an escaped quote does not end the value. Numbers, arrays and objects are
    // passed over. The key goes into the expression as it stands, so it must hold no regex
    // characters.
    const std::regex pattern("\"" + key + "\": (null|true|false|\"(?:[^\"\\\\]|\\\\.)*\")");
    std::vector<std::string> values;
    for (std::sregex_iterator it(json.begin(), json.end(), pattern), end; it != end; ++it) {
        // Group 1 keeps the quotes, so the string "null" and a bare null stay distinct.
        values.push_back((*it)[1]);
    }
    return values;
}

// One device's facts. The board is given twice and both forms must agree: the text goes to the
// command line and the cells go into the image, as with "8563" and {8, 5, 6, 3}.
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
    // Four cells of four bytes each, all zero except the last byte, which holds the cell's value.
    std::string node(16, '\0');
    for (size_t cell = 0; cell < 4; ++cell) {
        node[cell * 4 + 3] = static_cast<char>(facts.cells[cell]);
    }
    fs::remove(image.path() + "/proc/device-tree/rootparam/qcom,boardid");
    image.WriteFile("proc/device-tree/rootparam/qcom,boardid", node);
    // Removing a file that is absent is no error, so a sample need not carry one.
    fs::remove(image.path() + "/data/oeminfo/18.bin");
    image.WriteFile("data/oeminfo/18.bin", facts.vendorCountry);
    // The text has to be read before the file is removed, because the sample's own properties are
    // written back ahead of the two added ones. It must end in a newline, or the first added line
    // would run into its last.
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

// Runs "variants" once for the full set of combinations, then "inspect" once per combination on an
// image built to match, and compares the two key by key.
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
    // The index 2 stands for "mode" in keys, so the two must move together. One mode is expected
    // per combination: two boards, four vendors, four locales and one switch make 32.
    ASSERT_EQ(variantValues[2].size(), boards.size() * vendors.size() * locales.size() * switches.size());
    // Counts combinations in the order in which "variants" must print them: the board changes
    // slowest and the ce switch fastest. Reordering the loops below would pair rows with the wrong
    // images.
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
                    // fs::remove deletes a directory only while it is empty, so this has to come
                    // before the image is filled; the copy then creates the path again.
                    fs::remove(image.path());
                    HoldFacts(image, sample, facts);
                    const std::string inspected =
                        RunTool({"--root", image.path(), "inspect", "--json", "audio_param.bin", "audio_policy.xml"});
                    for (size_t k = 0; k < variantValues.size(); ++k) {
                        const std::vector<std::string> expected = Values(inspected, keys[k]);
                        const size_t perRow = expected.size();
                        // Without this, a key that "inspect" does not print would compare two
                        // empty lists and pass.
                        ASSERT_GT(perRow, 0u) << keys[k];
                        // Cuts out this combination's share of the values. With two values per
                        // row, row 3 takes those at positions 6 and 7.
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
    CheckAgainstInspect("sample-device", {{"8563", {8, 5, 6, 3}, "", "", ""}, {"1234", {1, 2, 3, 4}, "", "", ""}},
                        {"cmcciot/cn", "qz/spcseas", "demo/spcseas", "unicomiot/cn"},
                        {"zh-Hans-CN", "en-GB", "fr-FR", "fr"}, {"1"});
}

// One board, four vendors, two locales and three switch spellings give 24 combinations for each
// sample. "1", "true" and "0" are passed on as text, so both commands must read each spelling
// alike.
TEST(Variants, DecideAsInspectOnCeAndVendorCountryDevices)
{
    QV_REQUIRE_DEVICE_ROOT();
    for (const char *sample : {"ce-device", "vendor-device"}) {
        CheckAgainstInspect(sample, {{"0000", {0, 0, 0, 0}, "", "", ""}},
                            {"cmcciot/cn", "qz/gcf", "demo/gcf", "nowhere/xx"}, {"fr-FR", "en-US"},
                            {"1", "true", "0"});
    }
}

} // namespace
