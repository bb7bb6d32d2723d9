/*
 * Checks how device paths are mapped into an image directory on the host. The fixture builds a
 * small image with plain, climbing and looping links and names it in QUORVANTIS_ROOT, which the
 * path functions are expected to honour. HostPath follows links to the end, HostEntryPath stops at
 * the last component, and ResolveDevicePath answers in device terms and fails where nothing
 * exists. Later tests put an overlay in front of the image or leave the root empty.
 */
#include <gtest/gtest.h>

#include "common/device_root.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"

namespace {

using quorvantis::HostEntryPath;
using quorvantis::HostPath;
using quorvantis::ResolveDevicePath;

class DeviceRoot : public testing::Test {
protected:
    void SetUp() override
    {
        QV_REQUIRE_DEVICE_ROOT();
        image_.WriteFile("real/dir/file", "x");
        image_.MakeSymlink("abs_link", "/real/dir");
        image_.MakeSymlink("rel_link", "real/dir");
        // A target starting with "/" is a device path: this one means the image's own /etc, which
        // the fixture never creates.
        image_.MakeSymlink("host_etc", "/etc");
        // Read by the host, this many ".." would leave the image; in device terms the climb stops
        // at the image root.
        image_.MakeSymlink("climb", "../../../../../../etc");
        image_.MakeSymlink("loop_a", "/loop_b");
        image_.MakeSymlink("loop_b", "/loop_a");
    }
    // Turns failure into a text that no absolute path can equal, so one comparison covers both
    // outcome and result.
    std::string Resolved(const std::string &path) const
    {
        std::string out;
        return ResolveDevicePath(path, out) ? out : "<fails>";
    }
    // Must stay declared before root_, whose initializer reads its path; it is also destroyed
    // after it.
    qvtest::TempDir image_;
    // The extra "/" at the end must not appear doubled in the mapped paths.
    qvtest::ScopedEnv root_ {"QUORVANTIS_ROOT", image_.path() + "/"};
};

TEST_F(DeviceRoot, AbsolutePathsMapIntoTheImage)
{
    EXPECT_EQ(HostPath("/real/dir/file"), image_.path() + "/real/dir/file");
    EXPECT_EQ(HostPath("/abs_link/file"), image_.path() + "/real/dir/file");
    EXPECT_EQ(HostPath("/rel_link/file"), image_.path() + "/real/dir/file");
    EXPECT_EQ(HostPath("/"), image_.path() + "/");
    EXPECT_EQ(HostPath("relative/name"), "relative/name");
    // A trailing "/" stays for the OS to check that a directory is meant.
    EXPECT_EQ(HostPath("/abs_link/"), image_.path() + "/real/dir/");
    EXPECT_EQ(HostPath("/real/dir/file/"), image_.path() + "/real/dir/file/");
}

TEST_F(DeviceRoot, MissingTailIsKeptForCreation)
{
    // /abs_link becomes /real/dir and the missing new/child is appended as given, so a creating
    // call lands in the link's target directory.
    EXPECT_EQ(HostPath("/abs_link/new/child"), image_.path() + "/real/dir/new/child");
}

TEST_F(DeviceRoot, NothingEscapesTheImage)
{
    EXPECT_EQ(HostPath("/host_etc/passwd"), image_.path() + "/etc/passwd");
    EXPECT_EQ(HostPath("/../../../etc/passwd"), image_.path() + "/etc/passwd");
    EXPECT_EQ(HostPath("/climb/passwd"), image_.path() + "/etc/passwd");
    EXPECT_EQ(HostPath("/loop_a/x"), ""); // fails every call it is handed to
}

TEST_F(DeviceRoot, EntryPathKeepsTheLastComponent)
{
    const std::string root = image_.path();
    // The link itself, not its target: what lstat, unlink and rmdir act on.
    EXPECT_EQ(HostEntryPath("/abs_link"), root + "/abs_link");
    EXPECT_EQ(HostEntryPath("/host_etc"), root + "/host_etc");
    EXPECT_EQ(HostEntryPath("/abs_link/file"), root + "/real/dir/file"); // links above it still resolve
    EXPECT_EQ(HostEntryPath("/rel_link/missing"), root + "/real/dir/missing");
    EXPECT_EQ(HostEntryPath("/abs_link/"), root + "/abs_link/"); // the OS applies its trailing-"/" rules
    EXPECT_EQ(HostEntryPath("//real//dir"), root + "/real/dir");
    EXPECT_EQ(HostEntryPath("/"), root + "/");
    EXPECT_EQ(HostEntryPath("relative/link"), "relative/link");
    // "." and ".." name no entry of their own and must not climb out.
    EXPECT_EQ(HostEntryPath("/.."), root + "/");
    // climb leads to the image's /etc, whose parent is the image root.
    EXPECT_EQ(HostEntryPath("/climb/.."), root + "/");
    EXPECT_EQ(HostEntryPath("/real/dir/."), root + "/real/dir");
    EXPECT_EQ(HostEntryPath("/loop_a/x"), "");
    // The last component is not followed, so a looping link can still be named, for instance to
    // unlink it. The path above has to pass through the loop and fails.
    EXPECT_EQ(HostEntryPath("/loop_a"), root + "/loop_a");
}

TEST_F(DeviceRoot, ResolvesLikeRealpathInDeviceTerms)
{
    EXPECT_EQ(Resolved("/abs_link/file"), "/real/dir/file");
    EXPECT_EQ(Resolved("/real/./dir/../dir/file"), "/real/dir/file");
    EXPECT_EQ(Resolved("/abs_link"), "/real/dir");
    EXPECT_EQ(Resolved("/"), "/");
    EXPECT_EQ(Resolved("/real/dir/missing"), "<fails>");
    EXPECT_EQ(Resolved("/real/dir/file/below"), "<fails>");
    EXPECT_EQ(Resolved("/abs_link/"), "/real/dir");
    EXPECT_EQ(Resolved("/real/dir/file/"), "<fails>"); // as realpath: ENOTDIR
    // The image has no /etc, and the one on the host must not make this succeed.
    EXPECT_EQ(Resolved("/host_etc"), "<fails>");
    EXPECT_EQ(Resolved("/loop_a"), "<fails>");
}

// An overlay file stands for its device path, whether or not the image has
// one; anything else of the overlay, and every other path, is the image's.
TEST_F(DeviceRoot, OverlayFilesStandInFrontOfTheImage)
{
    qvtest::TempDir overlay;
    overlay.WriteFile("real/dir/file", "y");
    overlay.WriteFile("new/node", "z");
    overlay.MakeDir("real/dir/sub");
    qvtest::ScopedEnv inForce("QUORVANTIS_OVERLAY", overlay.path());
    EXPECT_EQ(HostPath("/real/dir/file"), overlay.path() + "/real/dir/file");
    // x exists in neither tree, yet x/.. cancels out before the overlay is searched.
    EXPECT_EQ(HostPath("/real//dir/./x/../file"), overlay.path() + "/real/dir/file");
    EXPECT_EQ(HostPath("/new/node"), overlay.path() + "/new/node");
    EXPECT_EQ(Resolved("/new/node"), "/new/node");
    // sub is a directory in the overlay, so it does not stand in. The image has none either, hence
    // the failure below.
    EXPECT_EQ(HostPath("/real/dir/sub"), image_.path() + "/real/dir/sub");
    EXPECT_EQ(Resolved("/real/dir/sub"), "<fails>");
    EXPECT_EQ(HostPath("new/node"), "new/node");
    // Naming the root explicitly bypasses the overlay, although the variable is still set.
    EXPECT_EQ(quorvantis::HostPathIn(image_.path(), "/real/dir/file"), image_.path() + "/real/dir/file");
}

TEST(DeviceRootUnset, PathsPassThrough)
{
    // An empty value counts as no root, so device paths are the host's own and come back
    // unchanged.
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", "");
    EXPECT_EQ(HostPath("/etc/passwd"), "/etc/passwd");
    EXPECT_EQ(HostEntryPath("/etc/passwd"), "/etc/passwd");
    std::string out;
    ASSERT_TRUE(ResolveDevicePath("/etc/../etc", out));
    EXPECT_EQ(out, "/etc");
}

} // namespace
