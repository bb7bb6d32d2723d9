/*
 * Checks how CustConfig finds its parameter directory, makes file paths from it and publishes one
 * shared object. QUORVANTIS_ROOT lets a directory on the host stand for the device's file system,
 * while the paths handed back keep their device form without the image's prefix. GetXmlFullPath is
 * expected to give a root and a base name joined, the two parts that the earlier tests check on
 * their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "config/cust_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"

namespace {

// Only builds the path and does not check that the image exists, which the "no_such_image" row
// relies on.
std::string Root(const std::string &name)
{
    return qvtest::TestDataDir() + "/roots/" + name;
}

struct RootCase {
    int line;
    const char *image;
    const char *expected;
};

TEST(CustConfigGetRootPath, TakesFirstExistingDirectoryOfTheFourCandidates)
{
    QV_REQUIRE_DEVICE_ROOT();
    // With both the odm and the vendor directory present the odm one is returned, so the order of
    // the candidates is a priority. A root that was found ends in a slash; an empty string means
    // that none was.
    const RootCase cases[] = {
        {__LINE__, "odm_only", "/odm/etc/acdbdata/"},
        {__LINE__, "vendor_only", "/vendor/etc/acdbdata/"},
        {__LINE__, "odm_and_vendor", "/odm/etc/acdbdata/"},
        {__LINE__, "root_is_file", "/product/etc/acdbdata/"}, // a regular file does not count
        {__LINE__, "abs_symlink", "/odm/etc/acdbdata/"},      // link to /vendor_real resolves inside the image
        {__LINE__, "none", ""},
        {__LINE__, "no_such_image", ""},
    };
    for (const RootCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.image);
        // The constructor already runs Init, so the image has to be in place before config is
        // made.
        qvtest::ScopedEnv root("QUORVANTIS_ROOT", Root(c.image));
        CustConfig config;
        EXPECT_EQ(config.GetRootPath(), c.expected);
    }
}

TEST(CustConfigGetRootPath, LogsTheRootItFound)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", Root("vendor_only"));
    CustConfig config;
    // The capture starts after construction, so nothing that Init logs is counted and the single
    // message is the lookup's own.
    qvtest::LogCapture log;
    config.GetRootPath();
    const std::vector<std::string> messages = log.Messages();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_THAT(messages[0], testing::MatchesRegex("CustConfig::GetRootPath:[0-9]+: audio param root path is "
                                                   "/vendor/etc/acdbdata/"));
}

TEST(CustConfigGetRootPath, LogsNothingWhenNoRootExists)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", Root("none"));
    CustConfig config;
    qvtest::LogCapture log;
    EXPECT_EQ(config.GetRootPath(), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CustConfigGetRootPath, AbsoluteLinkCannotReachTheHost)
{
    QV_REQUIRE_DEVICE_ROOT();
    // /odm/etc/acdbdata -> /etc would be the host's /etc without the image mapping.
    qvtest::TempDir image;
    image.MakeDir("odm/etc");
    image.MakeSymlink("odm/etc/acdbdata", "/etc");
    // This link tries the same by relative steps, climbing many more levels than it lies deep. The
    // image has no etc of its own, so when the links are resolved inside it neither leads to a
    // directory, and the result is empty.
    image.MakeSymlink("product/etc/acdbdata", "../../../../../../../../../etc");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    CustConfig config;
    EXPECT_EQ(config.GetRootPath(), "");
}

struct NameCase {
    int line;
    const char *name;
    const char *base;
};

TEST(CustConfigFormatFileName, KeepsTextAfterTheLastSeparator)
{
    // A trailing separator leaves nothing behind it, so "a/b/" gives an empty name and not "b". A
    // text without a separator is returned whole.
    const NameCase cases[] = {
        {__LINE__, "a/b/c.xml", "c.xml"},
        {__LINE__, "a\\b\\c.xml", "c.xml"},
        {__LINE__, "c.xml", "c.xml"},
        {__LINE__, "a/b\\c.xml", "b\\c.xml"}, // a backslash counts only when there is no slash
        {__LINE__, "a\\b/c.xml", "c.xml"},
        {__LINE__, "a/b/", ""},
        {__LINE__, "a\\", ""},
        {__LINE__, "", ""},
    };
    CustConfig config;
    for (const NameCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.name);
        EXPECT_EQ(config.FormatFileName(c.name), c.base);
    }
}

TEST(CustConfigGetXmlFullPath, JoinsRootSlashAndBaseName)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", Root("odm_only"));
    CustConfig config;
    // The root already ends in a slash and the join adds another, so the double slash is part of
    // the expected text. The file system reads repeated slashes as one, but a plain string
    // comparison does not.
    EXPECT_EQ(config.GetXmlFullPath("/any/where/policy.xml"), "/odm/etc/acdbdata//policy.xml");
    EXPECT_EQ(config.GetXmlFullPath("audio_para_version"), "/odm/etc/acdbdata//audio_para_version");
    // An empty base name still gets the root in front, so the result names the directory and not a
    // file in it.
    EXPECT_EQ(config.GetXmlFullPath(""), "/odm/etc/acdbdata//");
    EXPECT_EQ(config.GetXmlFullPath("dir/"), "/odm/etc/acdbdata//");
}

TEST(CustConfigGetXmlFullPath, PassesTheNameThroughWithoutARoot)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", Root("none"));
    CustConfig config;
    // Without a root the name is not shortened either: the "dir/" that would otherwise be dropped
    // is still there.
    EXPECT_EQ(config.GetXmlFullPath("dir/policy.xml"), "dir/policy.xml");
}

TEST(CustConfigConstruction, StoresTheFixedLocationsAndRunsInit)
{
    CustConfig config;
    EXPECT_EQ(config.ceCountryXmlPath, "/chip_prod/etc/audio/ce_country/ce_country.xml");
    EXPECT_EQ(config.qcomBoardIdPath, "/proc/device-tree/rootparam/qcom,boardid");
    EXPECT_EQ(config.mtkBoardIdPath, "/proc/device-tree/rootparam/mtk,boardid");
    EXPECT_EQ(config.vornBoardIdPath, "/proc/device-tree/vorn,boardid");
    // The flag is already true here, so the constructor has run Init itself and a caller need not.
    EXPECT_TRUE(config.isInited);
}

// The load-time publication makes the shared object before any caller runs,
// so no thread here can be its first user: what shows is that every thread
// is handed that one object.
TEST(CustConfigInstance, EveryThreadGetsTheObjectTheLoadMade)
{
    // The vector has its full size before the threads start, so it never moves and each thread
    // writes only its own slot. That is why no lock is needed; the joins below make the writes
    // visible to this thread.
    std::vector<CustConfig *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&seen, i] { seen[i] = &CustConfig::Instance(); });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    for (CustConfig *config : seen) {
        EXPECT_EQ(config, &CustConfig::Instance());
    }
}

} // namespace
