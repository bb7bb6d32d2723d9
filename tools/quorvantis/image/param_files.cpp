/*
 * Lists names in directories of the device image, going through HostPath to reach each one on the
 * host. EntriesOf yields the raw sorted entries, FilesIn keeps the files among them, and
 * ParamFileNames runs FilesIn on every folder under a root and merges the results. A directory
 * that cannot be opened counts as empty.
 */
#include "tools/quorvantis/image/param_files.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <set>

#include "common/device_root.h"
#include "common/misc_helps.h"

namespace qvtool {
namespace {

std::vector<std::string> EntriesOf(const std::string &deviceDir)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(quorvantis::HostPath(deviceDir).c_str()), closedir);
    if (dir == nullptr) {
        return names;
    }
    while (const dirent *entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> FilesIn(const std::string &deviceDir)
{
    std::vector<std::string> files;
    for (const std::string &name : EntriesOf(deviceDir)) {
        // The name is appended as it is, so deviceDir must end in a slash.
        if (MiscHelps::IsFileExist(deviceDir + name, false)) {
            files.push_back(name);
        }
    }
    return files;
}

std::vector<std::string> ParamFileNames(const std::string &root)
{
    // The set both sorts and drops repeats: a name found in two folders comes out once.
    std::set<std::string> names;
    if (root.empty()) {
        return {};
    }
    for (const std::string &folder : EntriesOf(root)) {
        const std::string dir = root + folder + "/";
        if (MiscHelps::IsFileExist(dir, true)) {
            for (const std::string &name : FilesIn(dir)) {
                names.insert(name);
            }
        }
    }
    return std::vector<std::string>(names.begin(), names.end());
}

} // namespace qvtool
