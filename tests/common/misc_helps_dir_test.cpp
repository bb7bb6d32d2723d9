#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include <list>
#include <memory>

#include "common/misc_helps.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"

namespace {

using testing::MatchesRegex;
using Names = std::list<std::string>;

// Uses lstat so that a link counts by itself. With stat, a dangling link that was left behind
// would look removed.
bool Exists(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Every case runs twice: on host paths, and on device paths inside an image
// named by QUORVANTIS_ROOT, where links are read in the image's terms.
class MiscHelpsDir : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Host runs leave root_ null and the environment as it is.
        if (InImage()) {
            QV_REQUIRE_DEVICE_ROOT();
            root_ = std::make_unique<qvtest::ScopedEnv>("QUORVANTIS_ROOT", dir_.path());
        }
    }
    bool InImage() const { return GetParam(); }
    // The path the library is handed.
    std::string Dev(const std::string &relative) const
    {
        return (InImage() ? "/" : dir_.path() + "/") + relative;
    }
    // Where it lies on the host.
    std::string Host(const std::string &relative) const { return dir_.path() + "/" + relative; }
    // An absolute link target naming relative.
    std::string AbsoluteTarget(const std::string &relative) const { return Dev(relative); }

    // Declared before root_, so the variable's guard is destroyed while the directory object still
    // exists.
    qvtest::TempDir dir_;
    std::unique_ptr<qvtest::ScopedEnv> root_;
};

// testing::Bool supplies false and true; the lambda turns them into readable test name endings.
INSTANTIATE_TEST_SUITE_P(HostAndImage, MiscHelpsDir, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "Image" : "Host"; });

TEST_P(MiscHelpsDir, DeleteDirRemovesTheTreeAndOnlyLinksOutOfIt)
{
    dir_.WriteFile("tree/top", "x");
    dir_.WriteFile("tree/a/file", "x");
    dir_.WriteFile("tree/a/b/c/deep", "x");
    dir_.MakeDir("tree/a/empty");
    dir_.WriteFile("outside/full/keep", "x");
    // An empty directory is the sensitive target: an rmdir that went through the link would
    // succeed on it, while a full one would refuse.
    dir_.MakeDir("outside/empty");
    dir_.WriteFile("outside/file", "x");
    dir_.MakeSymlink("tree/to_full", AbsoluteTarget("outside/full"));
    dir_.MakeSymlink("tree/a/to_empty", AbsoluteTarget("outside/empty"));
    dir_.MakeSymlink("tree/a/b/to_file", AbsoluteTarget("outside/file"));
    // Relative targets start at the directory holding the link, so from tree this reaches
    // outside/empty.
    dir_.MakeSymlink("tree/relative_to_empty", "../outside/empty");
    dir_.MakeSymlink("tree/dangling", "/nowhere");

    qvtest::LogCapture log;
    EXPECT_TRUE(MiscHelps::DeleteDir(Dev("tree")));
    EXPECT_FALSE(Exists(Host("tree")));
    EXPECT_TRUE(Exists(Host("outside/full/keep")));
    EXPECT_TRUE(Exists(Host("outside/empty")));
    EXPECT_TRUE(Exists(Host("outside/file")));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_P(MiscHelpsDir, DeleteDirOfALinkRemovesTheLinkAndKeepsItsTarget)
{
    dir_.WriteFile("target/keep", "x");
    dir_.MakeSymlink("absolute", AbsoluteTarget("target"));
    dir_.MakeSymlink("relative", "target");
    dir_.MakeSymlink("dangling", "nowhere");
    // The trailing "/" in "relative/" would normally make the system follow the link, yet here too
    // only the link may go.
    for (const char *link : {"absolute", "relative/", "dangling"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(MiscHelps::DeleteDir(Dev(link)));
        EXPECT_TRUE(Exists(Host("target/keep")));
    }
    EXPECT_FALSE(Exists(Host("absolute")));
    EXPECT_FALSE(Exists(Host("relative")));
    EXPECT_FALSE(Exists(Host("dangling")));
    // Through "." the path names the target itself: refused, as rmdir does.
    dir_.MakeSymlink("dotted", "target");
    EXPECT_FALSE(MiscHelps::DeleteDir(Dev("dotted/.")));
    EXPECT_TRUE(Exists(Host("target/keep")));
}

// Descriptors that run out while descending leave no tree behind: the walk
// holds a few of them whatever the depth.
TEST_P(MiscHelpsDir, DeleteDirRemovesATreeDeeperThanTheDescriptorLimit)
{
    std::string deep = "tree";
    // 300 levels against a limit of 128 descriptors: a walk that kept one open per level would run
    // out before reaching the bottom.
    for (int level = 0; level < 300; ++level) {
        deep += "/d";
    }
    dir_.WriteFile(deep + "/file", "x");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit low = saved;
    // Only the soft limit is lowered, so putting it back needs no privilege.
    low.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const bool removed = MiscHelps::DeleteDir(Dev("tree"));
    // Restored before the result is judged, so a failed expectation cannot leave the low limit in
    // force for later code.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(Exists(Host("tree")));
}

// Directories of the tree swapped for links to one outside, over and over
// while the tree is removed: nothing outside may go.
TEST_P(MiscHelpsDir, DeleteDirNeverFollowsADirectorySwappedForALink)
{
    constexpr int PAIRS = 8;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < PAIRS; ++i) {
        pairs.emplace_back(Host("tree/d" + std::to_string(i)), Host("tree/l" + std::to_string(i)));
    }
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < PAIRS; ++i) {
            const std::string n = std::to_string(i);
            dir_.WriteFile("outside/keep" + n, "x");
            dir_.WriteFile("tree/d" + n + "/file", "x");
            dir_.MakeSymlink("tree/l" + n, "../outside");
        }
        std::atomic<bool> stop {false};
        std::thread swapper([&pairs, &stop] {
            while (!stop) {
                for (const auto &pair : pairs) {
                    // Through the system call: not every C library wraps renameat2.
                    syscall(SYS_renameat2, AT_FDCWD, pair.first.c_str(), AT_FDCWD, pair.second.c_str(),
                            RENAME_EXCHANGE);
                }
            }
        });
        MiscHelps::DeleteDir(Dev("tree"));
        stop = true;
        swapper.join();
        for (int i = 0; i < PAIRS; ++i) {
            ASSERT_TRUE(Exists(Host("outside/keep" + std::to_string(i)))) << "keep" << i;
        }
        std::filesystem::remove_all(Host("tree"));
    }
}

TEST_P(MiscHelpsDir, DeleteDirOfAMissingPathFails)
{
    qvtest::LogCapture log;
    EXPECT_FALSE(MiscHelps::DeleteDir(Dev("missing")));
    ASSERT_EQ(log.Messages().size(), 1U);
    // Messages start at the function name, while Lines also carry the time and level, which is why
    // the level is checked there.
    EXPECT_THAT(log.Messages()[0], MatchesRegex("MiscHelps::DeleteDir:[0-9]+: access .*/missing fail"));
    EXPECT_THAT(log.Lines()[0], testing::HasSubstr(" E 0xD002562 "));
}

TEST_P(MiscHelpsDir, DeleteDirOfAFileListsNothingAndKeepsIt)
{
    dir_.WriteFile("file", "x");
    EXPECT_FALSE(MiscHelps::DeleteDir(Dev("file")));
    EXPECT_TRUE(Exists(Host("file")));
}

// Entries the system will not let go: the answer is false, not true.
TEST(MiscHelpsDeleteDir, ATreeThatStaysIsNoSuccess)
{
    // This test is outside the two-way fixture and needs the host's /proc, so any image root is
    // switched off.
    qvtest::ScopedEnv noImage("QUORVANTIS_ROOT", "");
    // procfs does not allow its entries to be unlinked, not even by root, so the directory is sure
    // to stay.
    EXPECT_FALSE(MiscHelps::DeleteDir("/proc/self/fdinfo"));
    EXPECT_TRUE(Exists("/proc/self/fdinfo"));
}

// errno tells the first removal that failed, in walk order, not what the
// later removals of the directories above it met (ENOTEMPTY), nor ENOENT.
// "keep" sits first in a directory of its own, so nothing else fails before it.
void ExpectFirstFailureKept(const std::string &tree, const std::string &keep, int expected)
{
    errno = 0;
    EXPECT_FALSE(MiscHelps::DeleteDir(tree));
    EXPECT_EQ(errno, expected) << strerror(errno);
    EXPECT_TRUE(Exists(keep));
}

TEST_P(MiscHelpsDir, DeleteDirLeavesTheErrnoOfAnImmutableFile)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can mark a file immutable (chattr +i)";
    }
    dir_.WriteFile("tree/a/keep", "x");
    dir_.WriteFile("tree/b/file", "x");
    const std::string keep = Host("tree/a/keep");
    if (system(("chattr +i '" + keep + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "chattr +i is refused here (no chattr, or a file system without the flag)";
    }
    ExpectFirstFailureKept(Dev("tree"), keep, EPERM);
    EXPECT_EQ(system(("chattr -i '" + keep + "'").c_str()), 0);
    EXPECT_FALSE(Exists(Host("tree/b/file"))); // the walk went on past it
}

TEST_P(MiscHelpsDir, DeleteDirLeavesTheErrnoOfADirectoryItMayNotChange)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may change any directory";
    }
    dir_.WriteFile("tree/a/keep", "x");
    ASSERT_EQ(chmod(Host("tree/a").c_str(), 0500), 0);
    ExpectFirstFailureKept(Dev("tree"), Host("tree/a/keep"), EACCES);
    EXPECT_EQ(chmod(Host("tree/a").c_str(), 0700), 0);
}

TEST_P(MiscHelpsDir, DeleteDirOfAMissingPathLeavesENOENT)
{
    errno = 0;
    EXPECT_FALSE(MiscHelps::DeleteDir(Dev("missing/tree")));
    EXPECT_EQ(errno, ENOENT);
}

// With etc -> a host directory outside the image: a missing component and a
// ".." after it fail as on the device, and nothing outside is touched.
TEST(MiscHelpsDirImage, AMissingComponentThenDotDotChangesNothingOutsideTheImage)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    qvtest::TempDir outside;
    outside.WriteFile("victim/file", "x");
    image.MakeSymlink("etc", outside.path());
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    qvtest::LogCapture log;
    errno = 0;
    EXPECT_FALSE(MiscHelps::DeleteDir("/missing/../etc/victim"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(Exists(outside.path() + "/victim/file"));
    EXPECT_FALSE(MiscHelps::CreateDir("/missing/../x"));
    EXPECT_FALSE(Exists(image.path() + "/x"));
    EXPECT_FALSE(MiscHelps::CreateDir("/missing/../etc/made"));
    EXPECT_FALSE(Exists(outside.path() + "/made"));
}

// An overlay stands in front for reading only: the directory helpers write
// the image.
TEST(MiscHelpsDirImage, TheOverlayIsNeverWritten)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    qvtest::TempDir overlay;
    image.MakeDir("data");
    overlay.WriteFile("data/file", "x");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    qvtest::ScopedEnv inForce("QUORVANTIS_OVERLAY", overlay.path());
    qvtest::LogCapture log;
    EXPECT_TRUE(MiscHelps::CreateDir("/data/file"));
    EXPECT_TRUE(Exists(image.path() + "/data/file"));
    EXPECT_TRUE(MiscHelps::DeleteDir("/data/file"));
    EXPECT_FALSE(Exists(image.path() + "/data/file"));
    EXPECT_TRUE(Exists(overlay.path() + "/data/file"));
}

TEST_P(MiscHelpsDir, CreateDirMakesOnlyTheLastComponent)
{
    dir_.MakeDir("present");
    dir_.WriteFile("file", "x");
    dir_.MakeSymlink("dangling", AbsoluteTarget("elsewhere"));
    {
        qvtest::LogCapture quiet;
        EXPECT_TRUE(MiscHelps::CreateDir(Dev("present")));
        // A path that exists but is no directory gives false without a log entry, unlike a failed
        // mkdir.
        EXPECT_FALSE(MiscHelps::CreateDir(Dev("file")));
        EXPECT_TRUE(quiet.Lines().empty());
    }

    // umask can only be read by setting it, so the old value is put back at once.
    const mode_t mask = umask(022);
    umask(mask);
    qvtest::LogCapture log;
    EXPECT_TRUE(MiscHelps::CreateDir(Dev("present/new")));
    struct stat info {};
    ASSERT_EQ(stat(Host("present/new").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mode asked for is 0770, cut by the mask: with 022 the result is 0750.
    EXPECT_EQ(info.st_mode & 07777, 0770 & ~mask);

    EXPECT_FALSE(MiscHelps::CreateDir(Dev("a/b/c")));
    // The parents are not created either, so even the first one stays missing.
    EXPECT_FALSE(Exists(Host("a")));
    // mkdir makes the entry itself: a dangling link stays, nothing appears at its target.
    EXPECT_FALSE(MiscHelps::CreateDir(Dev("dangling")));
    EXPECT_FALSE(Exists(Host("elsewhere")));

    const std::vector<std::string> messages = log.Messages();
    // One notice for present/new, then a notice and an error each for a/b/c and dangling.
    ASSERT_EQ(messages.size(), 5U);
    EXPECT_THAT(messages[0], MatchesRegex("MiscHelps::CreateDir:[0-9]+: dir .*/present/new is not exist to create now"));
    EXPECT_THAT(messages[1], MatchesRegex("MiscHelps::CreateDir:[0-9]+: dir .*/a/b/c is not exist to create now"));
    EXPECT_THAT(messages[2],
                MatchesRegex("MiscHelps::CreateDir:[0-9]+: create dir .*/a/b/c failed: No such file or directory"));
    EXPECT_THAT(messages[4], MatchesRegex("MiscHelps::CreateDir:[0-9]+: create dir .*/dangling failed: File exists"));
    EXPECT_THAT(log.Lines()[1], testing::HasSubstr(" I 0xD002562 "));
    EXPECT_THAT(log.Lines()[2], testing::HasSubstr(" E 0xD002562 "));
}

TEST_P(MiscHelpsDir, GetSubDirKeepsPrefixedDirectoriesAndSortsTheWholeList)
{
    for (const char *name : {"b", "a10", "a2", "A1", "\xc3\xa9"}) {
        dir_.MakeDir(std::string("dirs/") + name);
    }
    dir_.WriteFile("dirs/a3", "x");
    dir_.MakeSymlink("dirs/a4", "a2"); // a link is no directory entry of its own kind
    const std::string dirs = Dev("dirs/");

    Names prefixed {"zzz"};
    MiscHelps::GetSubDir(dirs, "a", prefixed);
    // The order is by characters, not by number: "a10" comes before "a2" because "1" is below "2".
    // A1 is left out because the prefix is case-sensitive, and a3 and a4 because they are a file
    // and a link.
    EXPECT_EQ(prefixed, (Names {dirs + "a10", dirs + "a2", "zzz"}));

    // The prefix ends at its first zero byte; "" keeps every directory.
    Names cut;
    // The explicit length of 3 keeps the zero byte in the string; without it the constructor would
    // stop at "a" and the cut would go untested.
    MiscHelps::GetSubDir(dirs, std::string("a\0b", 3), cut);
    EXPECT_EQ(cut, (Names {dirs + "a10", dirs + "a2"}));

    Names all {"zzz", "/"};
    MiscHelps::GetSubDir(dirs, "", all);
    // Byte-wise: upper case first, bytes above 0x7f after every ASCII one.
    EXPECT_EQ(all, (Names {"/", dirs + "A1", dirs + "a10", dirs + "a2", dirs + "b", dirs + "\xc3\xa9", "zzz"}));

    // No separator is inserted: the caller's "/" is the only one.
    Names bare;
    MiscHelps::GetSubDir(Dev("dirs"), "b", bare);
    // The name is appended directly to the path given, so the result "dirsb" names no existing
    // directory.
    EXPECT_EQ(bare, (Names {Dev("dirsb")}));
}

TEST_P(MiscHelpsDir, GetSubDirOfAnUnlistableDirectoryLeavesTheListAlone)
{
    qvtest::LogCapture log;
    // Deliberately out of order, so the comparison shows that a failed listing neither clears nor
    // sorts the list.
    Names names {"z", "a"};
    MiscHelps::GetSubDir(Dev("missing/"), "", names);
    EXPECT_EQ(names, (Names {"z", "a"}));
    ASSERT_EQ(log.Messages().size(), 1U);
    EXPECT_THAT(log.Messages()[0], MatchesRegex("MiscHelps::GetSubDir:[0-9]+: open .*/missing/ fail"));
}

} // namespace
