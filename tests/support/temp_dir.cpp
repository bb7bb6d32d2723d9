/*
 * Holds temporary directories and environment variables for the life of an object and undoes both
 * in destructors. The file builders create missing parents and return the full path.
 */
#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qvtest {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    const char *base = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X's in place, so it needs
    // a writable string.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quorvantis-test-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Restore access first so that unreadable fixtures can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // chmod follows links, so touching one could change the mode of a file outside the
        // directory.
        if (!it->is_symlink()) {
            chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
        }
    }
    fs::remove_all(path_, ignored);
}

std::string TempDir::WriteFile(const std::string &relative, const std::string &contents, int mode) const
{
    fs::path full = fs::path(path_) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << contents;
    // The temporary stream is closed by now, and chmod sets the mode exactly, whatever the umask.
    chmod(full.c_str(), static_cast<mode_t>(mode));
    return full;
}

std::string TempDir::MakeDir(const std::string &relative) const
{
    fs::path full = fs::path(path_) / relative;
    fs::create_directories(full);
    return full;
}

std::string TempDir::MakeSymlink(const std::string &relative, const std::string &target) const
{
    fs::path full = fs::path(path_) / relative;
    fs::create_directories(full.parent_path());
    fs::create_symlink(target, full);
    return full;
}

ScopedEnv::ScopedEnv(const char *name, const std::string &value) : name_(name)
{
    const char *old = getenv(name);
    hadOld_ = old != nullptr;
    // The old value is copied because setenv may invalidate the pointer from getenv; hadOld_ tells
    // an unset variable from an empty one.
    old_ = hadOld_ ? old : "";
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (hadOld_) {
        setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

std::string TestDataDir()
{
    const char *dir = getenv("QUORVANTIS_TEST_DATA");
    return dir != nullptr ? dir : "";
}

std::string ReadFileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened gives an empty string, the same as an empty file.
    text << in.rdbuf();
    return text.str();
}

} // namespace qvtest
