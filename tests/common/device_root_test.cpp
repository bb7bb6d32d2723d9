#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    EXPECT_EQ(HostEntryPath("/climb/.."), root + "/etc/.."); // the image has no /etc: ENOENT
    EXPECT_EQ(HostEntryPath("/real/dir/."), root + "/real/dir");
    EXPECT_EQ(HostEntryPath("/loop_a/x"), "");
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
    // "." and ".." apply to the image's directories: the image has no x, and
    // abs_link/.. is /real.
    EXPECT_EQ(HostPath("/real//dir/./x/../file"), image_.path() + "/real/dir/x/../file");
    EXPECT_EQ(HostPath("/abs_link/../dir/./file"), overlay.path() + "/real/dir/file");
    EXPECT_EQ(Resolved("/abs_link/../dir/./file"), "/real/dir/file");
    EXPECT_EQ(HostPath("/real/dir/file/"), image_.path() + "/real/dir/file/"); // a directory is asked for
    EXPECT_EQ(HostPath("/new/node"), overlay.path() + "/new/node");
    EXPECT_EQ(Resolved("/new/node"), "/new/node");
    EXPECT_EQ(HostPath("/real/dir/sub"), image_.path() + "/real/dir/sub");
    EXPECT_EQ(Resolved("/real/dir/sub"), "<fails>");
    EXPECT_EQ(HostPath("new/node"), "new/node");
    EXPECT_EQ(quorvantis::HostPathIn(image_.path(), "/real/dir/file"), image_.path() + "/real/dir/file");
}

// Writers see the image only, whatever the overlay holds.
TEST_F(DeviceRoot, TheWriteFormsNeverLeadIntoTheOverlay)
{
    qvtest::TempDir overlay;
    overlay.WriteFile("real/dir/file", "y");
    overlay.WriteFile("data/properties", "z");
    qvtest::ScopedEnv inForce("QUORVANTIS_OVERLAY", overlay.path());
    for (const std::string path : {"/real/dir/file", "/data/properties"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(HostPath(path), overlay.path() + path);
        EXPECT_EQ(quorvantis::HostWritePath(path), image_.path() + path);
        EXPECT_EQ(HostEntryPath(path), image_.path() + path);
    }
    EXPECT_EQ(quorvantis::HostWritePath("/abs_link/file"), image_.path() + "/real/dir/file");
}

// Once a component is missing, or is not a directory while more follow, the
// rest goes to the OS as written, and the OS fails there as the device does:
// a later ".." never climbs back into real directories, and links after it
// are never followed by the host. The image holds etc -> an absolute host
// directory outside it, and rel -> a relative link that climbs out to it.
class DeviceRootWalk : public DeviceRoot {
protected:
    void SetUp() override
    {
        DeviceRoot::SetUp();
        outside_.WriteFile("file", "outside");
        image_.MakeDir("odm");
        image_.MakeSymlink("etc", outside_.path());
        image_.MakeSymlink("rel", "../../../../../../../../.." + outside_.path());
    }
    qvtest::TempDir outside_;
};

TEST_F(DeviceRootWalk, EveryComponentThatExistsIsCheckedWhateverCameBefore)
{
    const std::string root = image_.path();
    const struct {
        int line;
        std::string path;
        std::string host; // below the image's root
        int openError;    // of the host path, 0 when it opens
    } rows[] = {
        {__LINE__, "/missing/../etc/file", "/missing/../etc/file", ENOENT},
        {__LINE__, "/missing/../rel/file", "/missing/../rel/file", ENOENT},
        {__LINE__, "/odm/missing/../../etc/file", "/odm/missing/../../etc/file", ENOENT},
        {__LINE__, "/missing/./file", "/missing/./file", ENOENT},
        {__LINE__, "/real/dir/file/../file", "/real/dir/file/../file", ENOTDIR},
        {__LINE__, "/real/dir/file/.", "/real/dir/file/.", ENOTDIR},
        // Links out land inside the image, where the directory is missing.
        {__LINE__, "/etc/file", outside_.path() + "/file", ENOENT},
        {__LINE__, "/rel/file", outside_.path() + "/file", ENOENT},
        {__LINE__, "/etc/../real/dir/file", outside_.path() + "/../real/dir/file", ENOENT},
        // ".." through directories that exist applies to what the walk reached.
        {__LINE__, "/real/dir/../dir/file", "/real/dir/file", 0},
        {__LINE__, "/abs_link/../dir/./file", "/real/dir/file", 0},
        {__LINE__, "/odm/../real/dir/file", "/real/dir/file", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "line " << row.line << ": " << row.path);
        EXPECT_EQ(HostPath(row.path), root + row.host);
        EXPECT_EQ(quorvantis::HostWritePath(row.path), root + row.host);
        const int fd = open(HostPath(row.path).c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(fd < 0 ? errno : 0, row.openError);
        if (fd >= 0) {
            close(fd);
        }
        std::string resolved;
        errno = 0;
        EXPECT_EQ(ResolveDevicePath(row.path, resolved), row.openError == 0);
        EXPECT_EQ(row.openError == 0 ? 0 : errno, row.openError);
        // The entry forms keep the last component, and fail alike.
        const std::string entry = HostEntryPath(row.path);
        struct stat info {};
        EXPECT_EQ(lstat(entry.c_str(), &info) != 0 ? errno : 0, row.openError) << entry;
    }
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
