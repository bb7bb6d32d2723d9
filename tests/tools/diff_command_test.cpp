// diff on pairs of images built per test: what changed for the variants, in
// the region table and the CE list, and the exit status diff(1) gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/device_image.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;
using qvtest::DeviceImage;

// The slashes at both ends let it follow an image's path and take a subdirectory name directly.
const std::string ROOT = "/odm/etc/acdbdata/";

qvtest::ProgramResult Diff(const std::vector<std::string> &arguments)
{
    std::vector<std::string> argv = {QV_TOOL_PATH, "diff"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return qvtest::RunProgram(argv);
}

class DiffCommand : public testing::Test {
protected:
    // Both images start with the same facts, so a difference can come only from what a test adds
    // or removes.
    void SetUp() override
    {
        QV_REQUIRE_DEVICE_ROOT();
        for (const DeviceImage *image : {&old_, &new_}) {
            image->BoardId({8, 5, 6, 3});
            image->VendorCountry("cmcciot/cn");
            image->SetProperty("persist.sys.locale", "en-GB");
            // The files are alike in the three directories, so a variant that moves between them
            // gives a subdirectory line but no file lines, unless a test removes a file.
            for (const char *subDir : {"normal", "uk", "eu"}) {
                image->Write(ROOT + subDir + "/a.bin", "p");
                image->Write(ROOT + subDir + "/b.xml", "<b/>");
            }
        }
    }

    // Made first, so that the environment's image is the later one: diff
    // must read both from its operands.
    DeviceImage old_;
    DeviceImage new_;
    qvtest::ScopedEnv log_{"QUORVANTIS_LOG", "/dev/null"};
};

TEST_F(DiffCommand, SameImagesGiveNothingAndStatusZero)
{
    old_.RegionTable({{"all", "all", "GB", "uk"}});
    new_.RegionTable({{"all", "all", "GB", "uk"}});
    const qvtest::ProgramResult text = Diff({old_.path(), new_.path(), "--locale", "en-GB,fr-FR"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "");
    // With no difference the text form prints nothing, but the JSON form still states the result.
    const qvtest::ProgramResult json = Diff({old_.path(), new_.path(), "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, testing::HasSubstr("\"changed\": false"));
}

// Variants are numbered across both --locale options, so de-DE is 3. Variant 1, en-GB, is not
// printed because it gets "uk" in both images. fr-FR loses its row and falls to "normal", while
// de-DE gains one, whose boardId 8563 fits the digits set in SetUp.
TEST_F(DiffCommand, NamesChangedVariantsRowsAndFiles)
{
    old_.RegionTable({{"all", "all", "GB", "uk"}, {"all", "all", "FR", "eu"}});
    new_.RegionTable({{"all", "all", "GB", "uk"}, {"all", "all", "BE", "eu"}, {"8563", "all", "DE", "eu"}});
    // This shows only under variant 3, which reads the new "eu". Variant 2 goes from the old "eu"
    // to the new "normal", and b.xml exists in both.
    fs::remove(new_.path() + ROOT + "eu/b.xml");
    const qvtest::ProgramResult result = Diff({old_.path(), new_.path(), "--locale", "en-GB,fr-FR", "--locale", "de-DE"});
    EXPECT_EQ(result.status, 1) << result.err;
    // The GB rows match, so FR and BE pair as one change and DE is left over as an addition.
    EXPECT_EQ(result.out,
              "variant 2 (locale fr-FR): subdirectory \"eu\" \u2192 \"normal\"\n"
              "variant 3 (locale de-DE): subdirectory \"normal\" \u2192 \"eu\"\n"
              "  b.xml: exists at " + ROOT + "normal/b.xml \u2192 missing at " + ROOT + "eu/b.xml\n"
              "region row changed: old row 2 at line 5 (boardId=\"all\" vendorCountry=\"all\" countryId=\"FR\" "
              "extraPath=\"eu\") \u2192 new row 2 at line 5 (boardId=\"all\" vendorCountry=\"all\" countryId=\"BE\" "
              "extraPath=\"eu\")\n"
              "region row added: new row 3 at line 6 (boardId=\"8563\" vendorCountry=\"all\" countryId=\"DE\" "
              "extraPath=\"eu\")\n");
}

TEST_F(DiffCommand, NamesModeChangesAndCeEntries)
{
    old_.CeList({"FR", "DE"});
    new_.CeList({"FR", "IT", "DE", "GB"});
    // Without --locale the one variant takes en-GB from each image. GB is only in the new list, so
    // the new mode is ce, while the old image uses the "cmcciot" before the slash. FR and DE are
    // in both lists, which makes IT and GB additions at entries 2 and 4.
    const qvtest::ProgramResult result = Diff({old_.path(), new_.path()});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, "variant 1 (each image's own facts): mode vendor-country \u2192 ce, subdirectory "
                          "\"cmcciot\" \u2192 \"ce\"\n"
                          "CE entry added: new entry 2 at line 5 (ID \"IT\")\n"
                          "CE entry added: new entry 4 at line 7 (ID \"GB\")\n");
}

TEST_F(DiffCommand, TroubleGivesStatusTwo)
{
    // Each case ends in a different argument, which the status check prints to tell them apart.
    const std::vector<std::vector<std::string>> cases = {
        {old_.path()},
        {old_.path(), new_.path() + "/no-such-image"},
        {old_.path(), new_.path(), "--from", new_.path() + "/no-such-file.csv"},
        {old_.path(), new_.path(), "--board", "256"},
    };
    for (const auto &arguments : cases) {
        const qvtest::ProgramResult result = Diff(arguments);
        EXPECT_EQ(result.status, 2) << arguments.back();
        // Nothing goes to standard output, so trouble can't be mistaken for a list of differences.
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, testing::StartsWith("quorvantis: diff"));
    }
}

TEST_F(DiffCommand, LeavesBothImagesUnchanged)
{
    old_.RegionTable({{"all", "all", "GB", "uk"}});
    new_.CeList({"GB"});
    // Taken after the tables are written, since those writes change the trees too.
    const auto oldBefore = qvtest::SnapshotTree(old_.path());
    const auto newBefore = qvtest::SnapshotTree(new_.path());
    // Status 1 proves that the run got as far as comparing; one that stopped early with 2 could
    // leave the trees alone without testing anything.
    EXPECT_EQ(Diff({old_.path(), new_.path(), "--locale", "en-GB,fr-FR"}).status, 1);
    EXPECT_EQ(Diff({old_.path(), new_.path(), "--json"}).status, 1);
    EXPECT_EQ(qvtest::SnapshotTree(old_.path()), oldBefore);
    EXPECT_EQ(qvtest::SnapshotTree(new_.path()), newBefore);
}

} // namespace
