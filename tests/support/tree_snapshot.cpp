/*
 * Walks a directory tree and records each entry's mode, plus the contents of regular files, in a
 * map that tests can compare.
 */
#include "tests/support/tree_snapshot.h"

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace qvtest {

std::map<std::string, std::string> SnapshotTree(const std::string &dir)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        struct stat info {};
        // lstat describes a link itself, so replacing a file by a link changes the recorded mode.
        lstat(entry.path().c_str(), &info);
        std::string state = std::to_string(info.st_mode) + ":";
        if (entry.is_regular_file()) {
            state += ReadFileText(entry.path());
        }
        tree[entry.path().lexically_relative(dir)] = state;
    }
    return tree;
}

} // namespace qvtest
