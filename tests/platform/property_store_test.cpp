#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "property.h"
#include "tests/platform/open_recorder.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"

namespace {

// Turns a lookup into one comparable string. A length of zero or less gives "<unset:...>" around
// whatever the call left in the buffer, so a missing key and a stored empty value look alike. A
// fallback that is used comes back as an ordinary value.
std::string Get(const char *key, const char *fallback = nullptr)
{
    // One byte more than the longest value, for the terminator.
    char value[PROP_VALUE_MAX + 1];
    int length = property_get(key, value, fallback);
    return length > 0 ? std::string(value, static_cast<size_t>(length)) : "<unset:" + std::string(value) + ">";
}

// The members depend on their order: the directory must exist before the file is written in it,
// and the file before its path is put in the environment.
class PropertyFile : public testing::Test {
protected:
    qvtest::TempDir dir_;
    std::string file_ = dir_.WriteFile("properties", "# build properties\nro.a=1\n  ro.b = two words\nro.a=3\n");
    qvtest::ScopedEnv store_ {"QUORVANTIS_PROPERTIES", file_};
};

TEST_F(PropertyFile, ReadsKeyValueLinesAfresh)
{
    EXPECT_EQ(Get("ro.a"), "3"); // the last line for a key wins
    // Blanks around the key are dropped, but the value is everything after '=': "  ro.b = two
    // words" gives key "ro.b" and a value with its leading space.
    EXPECT_EQ(Get("ro.b"), " two words");
    EXPECT_EQ(Get("# build properties"), "<unset:>");
    EXPECT_EQ(Get("missing", "dflt"), "dflt");
    // The file changes behind the library's back, so a value remembered from the earlier calls
    // would show.
    dir_.WriteFile("properties", "ro.a=changed\n");
    EXPECT_EQ(Get("ro.a"), "changed");
}

TEST_F(PropertyFile, SetReplacesOneLineAndKeepsTheRest)
{
    EXPECT_EQ(property_set("ro.a", "new"), 0);
    EXPECT_EQ(property_set("fresh", ""), 0);
    EXPECT_EQ(Get("ro.a"), "new");
    EXPECT_EQ(Get("fresh"), "<unset:>");
    // The two ro.a lines become one, at the place of the first. The ro.b line keeps its odd
    // spacing because untouched lines are carried over as text, and the new key goes to the end.
    EXPECT_EQ(qvtest::ReadFileText(file_), "# build properties\nro.a=new\n  ro.b = two words\nfresh=\n");
}

struct RefusedCase {
    int line;
    const char *key;
    std::string value;
};

TEST_F(PropertyFile, RefusesBadKeysAndValues)
{
    const RefusedCase cases[] = {
        {__LINE__, "", "v"},
        {__LINE__, "a=b", "v"},
        {__LINE__, "a\nb", "v"},
        {__LINE__, "#k", "v"}, // would read back as a comment
        {__LINE__, " k", "v"}, // blanks around a key are trimmed on reading
        {__LINE__, "k\t", "v"},
        {__LINE__, "k", std::string(PROP_VALUE_MAX + 1, 'v')},
        {__LINE__, "k", "two\nlines"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        EXPECT_LT(property_set(c.key, c.value.c_str()), 0);
    }
    EXPECT_LT(property_set(nullptr, "v"), 0);
    EXPECT_LT(property_set("k", nullptr), 0);
    // The limit itself is accepted; the table above refuses one byte more.
    EXPECT_EQ(property_set("k", std::string(PROP_VALUE_MAX, 'v').c_str()), 0);
    EXPECT_EQ(Get("k"), std::string(PROP_VALUE_MAX, 'v'));
}

TEST_F(PropertyFile, UnwritableStoreIsRefused)
{
    // Replaces the fixture's store for this test. Missing directories are not created by a set.
    qvtest::ScopedEnv store("QUORVANTIS_PROPERTIES", dir_.path() + "/no/such/dir/properties");
    EXPECT_LT(property_set("k", "v"), 0);
}

TEST_F(PropertyFile, UnreadableStoreIsRefusedAndKept)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const std::string before = qvtest::ReadFileText(file_);
    // Mode 0200 allows writing but not reading. A setter that took the unreadable file for an
    // empty one could replace it and lose the old lines, which the final comparison would reveal.
    ASSERT_EQ(chmod(file_.c_str(), 0200), 0);
    EXPECT_LT(property_set("k", "v"), 0);
    ASSERT_EQ(chmod(file_.c_str(), 0644), 0);
    EXPECT_EQ(qvtest::ReadFileText(file_), before);
}

TEST_F(PropertyFile, ConcurrentSettersInSeveralProcessesLoseNothing)
{
    constexpr int processes = 4;
    constexpr int keysEach = 25;
    for (int p = 0; p < processes; ++p) {
        // The children inherit the environment and so share one store. Each set must keep the
        // lines of the others: two setters starting from the same old text would otherwise drop
        // one another's keys. Each process has keys of its own, so all 4 * 25 = 100 must be there
        // at the end.
        if (fork() == 0) {
            for (int k = 0; k < keysEach; ++k) {
                std::string key = "p" + std::to_string(p) + ".k" + std::to_string(k);
                if (property_set(key.c_str(), std::to_string(k).c_str()) != 0) {
                    _exit(1);
                }
            }
            // Ends the child here, so that it does not return into gtest and run the fixture's
            // cleanup and the remaining tests.
            _exit(0);
        }
    }
    for (int p = 0; p < processes; ++p) {
        int status = 0;
        // Takes the children in whatever order they end; only their number matters.
        wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < processes; ++p) {
        for (int k = 0; k < keysEach; ++k) {
            std::string key = "p" + std::to_string(p) + ".k" + std::to_string(k);
            EXPECT_EQ(Get(key.c_str()), std::to_string(k)) << key;
        }
    }
}

// A child that another thread executes while the store is being read or
// replaced must not inherit it, and a read never waits on what is there.
TEST_F(PropertyFile, StoreIsOpenedCloseOnExecAndWithoutWaiting)
{
    const struct {
        const char *name;
        std::function<std::string()> call;
        std::string result;
        int flags;
    } calls[] = {
        {"property_get", [] { return Get("ro.a"); }, "3", O_CLOEXEC | O_NONBLOCK},
        {"property_set", [] { return std::to_string(property_set("ro.b", "set")); }, "0", O_CLOEXEC},
    };
    for (const auto &call : calls) {
        SCOPED_TRACE(call.name);
        RecordOpensUnder(dir_.path().c_str());
        EXPECT_EQ(call.call(), call.result);
        const int count = RecordedOpenCount();
        const int flags = FlagsOfEveryRecordedOpen();
        RecordOpensUnder(nullptr);
        EXPECT_GT(count, 0);
        EXPECT_EQ(flags & call.flags, call.flags);
    }
}

// What is not a regular file in place of the store is no store: reads find
// nothing at once, writes are refused and leave it as it is. A FIFO without
// a writer would hold a blocking open for good, so the calls run in a child
// that an alarm ends if they hang.
TEST_F(PropertyFile, WhatIsNotARegularFileIsNoStore)
{
    const struct {
        const char *name;
        std::function<void()> make;
        mode_t type;
    } stores[] = {
        {"FIFO", [this] { ASSERT_EQ(mkfifo(file_.c_str(), 0644), 0); }, S_IFIFO},
        {"directory", [this] { ASSERT_EQ(mkdir(file_.c_str(), 0755), 0); }, S_IFDIR},
    };
    for (const auto &store : stores) {
        SCOPED_TRACE(store.name);
        ASSERT_EQ(remove(file_.c_str()), 0);
        store.make();
        EXPECT_EXIT((alarm(30), _exit(Get("ro.a", "dflt") == "dflt" && property_set("ro.a", "x") == -1 ? 0 : 1)),
                    testing::ExitedWithCode(0), "");
        struct stat info {};
        ASSERT_EQ(lstat(file_.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, store.type);
    }
}

TEST(PropertyStore, FallsBackToTheImageThenToTheProcess)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    image.WriteFile("data/properties", "from.image=yes\n");
    {
        qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
        EXPECT_EQ(Get("from.image"), "yes");
    }
    EXPECT_EQ(Get("from.image"), "<unset:>");
    EXPECT_EQ(property_set("in.process", "kept"), 0);
    EXPECT_EQ(Get("in.process"), "kept");
}

// An overlay's store stands in front for reading; a set replaces the
// image's, its lock and temporary file beside it.
TEST(PropertyStore, AnOverlayIsReadButNeverWritten)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    qvtest::TempDir overlay;
    image.WriteFile("data/properties", "k=image\n");
    overlay.WriteFile("data/properties", "k=overlay\n");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    qvtest::ScopedEnv inForce("QUORVANTIS_OVERLAY", overlay.path());
    EXPECT_EQ(Get("k"), "overlay");
    EXPECT_EQ(property_set("k", "new"), 0);
    EXPECT_EQ(qvtest::ReadFileText(image.path() + "/data/properties"), "k=new\n");
    EXPECT_EQ(qvtest::ReadFileText(overlay.path() + "/data/properties"), "k=overlay\n");
    struct stat info {};
    EXPECT_NE(lstat((overlay.path() + "/data/properties.lock").c_str(), &info), 0);
    EXPECT_EQ(lstat((image.path() + "/data/properties.lock").c_str(), &info), 0);
}

// A link left in place of the lock or the temporary file is not followed.
TEST(PropertyStore, LinksBesideTheStoreAreNotFollowed)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir image;
    qvtest::TempDir host;
    image.WriteFile("data/properties", "k=image\n");
    image.MakeSymlink("data/properties.lock", host.path() + "/lock");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    EXPECT_EQ(property_set("k", "new"), -1);
    struct stat info {};
    EXPECT_NE(lstat((host.path() + "/lock").c_str(), &info), 0);
    EXPECT_EQ(qvtest::ReadFileText(image.path() + "/data/properties"), "k=image\n");
}

TEST(PropertyStore, ImageLinksResolveInsideTheImage)
{
    QV_REQUIRE_DEVICE_ROOT();
    qvtest::TempDir host;
    qvtest::TempDir image;
    image.WriteFile("data_real/properties", "in.image=yes\n");
    image.MakeSymlink("data", "/data_real");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    EXPECT_EQ(Get("in.image"), "yes");
    EXPECT_EQ(property_set("in.image", "again"), 0);
    EXPECT_EQ(qvtest::ReadFileText(image.path() + "/data_real/properties"), "in.image=again\n");

    // A link out to the host's own directory lands inside the image, where it does not exist.
    host.WriteFile("properties", "on.host=1\n");
    qvtest::TempDir escaping;
    escaping.MakeSymlink("data", host.path());
    qvtest::ScopedEnv other("QUORVANTIS_ROOT", escaping.path());
    EXPECT_EQ(Get("on.host"), "<unset:>");
    EXPECT_LT(property_set("on.host", "2"), 0);
    EXPECT_EQ(qvtest::ReadFileText(host.path() + "/properties"), "on.host=1\n");

    qvtest::TempDir looping;
    looping.MakeSymlink("data", "/data");
    qvtest::ScopedEnv loop("QUORVANTIS_ROOT", looping.path());
    EXPECT_LT(property_set("k", "v"), 0); // not silently kept in the process
    EXPECT_EQ(Get("k"), "<unset:>");
}

} // namespace
