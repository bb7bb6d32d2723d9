#ifndef QUORVANTIS_TESTS_SUPPORT_TEMP_DIR_H
#define QUORVANTIS_TESTS_SUPPORT_TEMP_DIR_H

#include <string>

namespace qvtest {

// A fresh directory removed with its contents when the object goes; also a
// builder for one-off device images.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // Creates relative path (and its parents) holding contents.
    std::string WriteFile(const std::string &relative, const std::string &contents, int mode = 0644) const;
    std::string MakeDir(const std::string &relative) const;
    std::string MakeSymlink(const std::string &relative, const std::string &target) const;

private:
    std::string path_;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::string &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_;
};

// Where tests/data lives (set by CTest), for checked-in fixtures.
std::string TestDataDir();

std::string ReadFileText(const std::string &path);

} // namespace qvtest

#endif
