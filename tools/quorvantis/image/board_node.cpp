#include "tools/quorvantis/image/board_node.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/device_root.h"

namespace qvtool {

BoardNode FindBoardNode(const CustConfig &config)
{
    BoardNode node;
    node.candidates = {config.mtkBoardIdPath, config.qcomBoardIdPath, config.vornBoardIdPath};
    for (const std::string &candidate : node.candidates) {
        const std::string host = quorvantis::HostPath(candidate);
        struct stat info {};
        if (access(host.c_str(), F_OK) == 0) {
            node.chosen = candidate;
        } else if (lstat(quorvantis::HostEntryPath(candidate).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            node.dangling.push_back(candidate);
        }
    }
    struct stat info {};
    if (!node.chosen.empty() && stat(quorvantis::HostPath(node.chosen).c_str(), &info) == 0 &&
        S_ISREG(info.st_mode)) {
        node.regular = true;
        node.size = info.st_size;
    }
    return node;
}

std::string BoardNodeToLay(const CustConfig &config, const std::string &image)
{
    std::string chosen = config.qcomBoardIdPath;
    for (const std::string *candidate : {&config.mtkBoardIdPath, &config.qcomBoardIdPath, &config.vornBoardIdPath}) {
        if (access(quorvantis::HostPathIn(image, *candidate).c_str(), F_OK) == 0) {
            chosen = *candidate;
        }
    }
    return chosen;
}

std::string BoardNodeProblem(const BoardNode &node)
{
    if (node.chosen.empty()) {
        std::string names;
        for (const std::string &candidate : node.candidates) {
            names += (names.empty() ? "" : ", ") + candidate;
        }
        return "none of " + names + " exists";
    }
    if (node.regular && node.size < BOARD_ID_BYTES) {
        return "node " + node.chosen + " holds " + std::to_string(node.size) + " bytes, fewer than " +
            std::to_string(BOARD_ID_BYTES);
    }
    return "node " + node.chosen + " cannot be read";
}

} // namespace qvtool
