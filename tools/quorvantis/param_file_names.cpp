#include "tools/quorvantis/param_file_names.h"

#include <dirent.h>

#include <memory>
#include <set>

#include "common/device_root.h"
#include "common/misc_helps.h"

namespace qvtool {
namespace {

// Names in a directory of the image, "." and ".." left out.
std::vector<std::string> Entries(const std::string &deviceDir)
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
    return names;
}

} // namespace

std::vector<std::string> ParamFileNames(const std::string &root, size_t &found)
{
    std::set<std::string> names;
    if (!root.empty()) {
        for (const std::string &folder : Entries(root)) {
            const std::string dir = root + folder + "/";
            if (!MiscHelps::IsFileExist(dir, true)) {
                continue;
            }
            for (const std::string &name : Entries(dir)) {
                if (MiscHelps::IsFileExist(dir + name, false)) {
                    names.insert(name);
                }
            }
        }
    }
    found = names.size();
    std::vector<std::string> kept(names.begin(), names.end());
    if (kept.size() > MAX_PARAM_FILE_NAMES) {
        kept.resize(MAX_PARAM_FILE_NAMES);
    }
    return kept;
}

} // namespace qvtool
