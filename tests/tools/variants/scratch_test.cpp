// The scratch directories of runs: made, locked, swept, and where.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"
#include "tools/quorvantis/variants/scratch.h"

namespace {

bool Exists(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A run holds the lock of its directory for its life; only a directory
// whose lock can be taken is of a run that is gone, whatever its process id
// says (another PID namespace may share the folder).
TEST(MakeScratchDir, RemovesOnlyTheDirectoriesWhoseLockCanBeTaken)
{
    qvtest::TempDir base;
    qvtest::TempDir outside;
    const std::string kept = outside.WriteFile("kept", "x");
    base.WriteFile("quorvantis-run.1.gone/lock", "");
    base.WriteFile("quorvantis-run.1.gone/variant-0/properties", "a=b\n");
    base.MakeSymlink("quorvantis-run.1.gone/link", outside.path());
    base.MakeSymlink("quorvantis-run.1.gone/variant-0/file", kept);
    const std::string held = base.WriteFile("quorvantis-run.999999999.held/lock", "");
    base.WriteFile("quorvantis-run.2.making/properties", "a=b\n"); // no lock yet
    base.WriteFile("other.1/lock", "");
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    std::string dir;
    std::string note;
    ASSERT_TRUE(qvtool::MakeScratchDir(base.path(), dir, note));
    close(holder);
    EXPECT_EQ(note, "");
    EXPECT_EQ(dir.compare(0, base.path().size() + 1, base.path() + "/"), 0);
    EXPECT_TRUE(Exists(dir + "/lock"));
    EXPECT_FALSE(Exists(base.path() + "/quorvantis-run.1.gone"));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(Exists(held));
    EXPECT_TRUE(Exists(base.path() + "/quorvantis-run.2.making"));
    EXPECT_TRUE(Exists(base.path() + "/other.1"));
    // This process's own lock keeps its directory from a sweep of another.
    std::string second;
    ASSERT_TRUE(qvtool::MakeScratchDir(base.path(), second, note));
    EXPECT_TRUE(Exists(dir + "/lock"));
    qvtool::RemoveTree(dir);
    qvtool::RemoveTree(second);
    EXPECT_FALSE(Exists(dir));
}

TEST(MakeScratchDir, FallsBackFromAnUnusableTmpdirAndSaysSo)
{
    std::string dir;
    std::string note;
    ASSERT_TRUE(qvtool::MakeScratchDir("/nonexistent/tmp", dir, note));
    EXPECT_EQ(note.rfind("TMPDIR /nonexistent/tmp is unusable (", 0), 0U) << note;
    EXPECT_NE(note.find(dir.substr(0, dir.rfind('/'))), std::string::npos) << note;
    qvtool::RemoveTree(dir);
    EXPECT_FALSE(Exists(dir));
}

} // namespace
