#ifndef QUORVANTIS_TOOLS_BOARD_NODE_H
#define QUORVANTIS_TOOLS_BOARD_NODE_H

#include <string>
#include <vector>

#include "config/cust_config.h"

namespace qvtool {

// The board-identifier node the library reads: the last of its nodes, in its
// fixed order, that passes the existence test (a link to nothing fails it).
struct BoardNode {
    std::vector<std::string> candidates; // in the library's order
    std::string chosen;                  // empty when none exists
    bool regular = false;                // the chosen node is a regular file
    long long size = 0;                  // its size, when regular
    std::vector<std::string> dangling;   // links that lead nowhere in the image
};

// The bytes the library reads from the chosen node.
constexpr long long BOARD_ID_BYTES = 16;

BoardNode FindBoardNode(const CustConfig &config);

// Where a variant's given board is laid on image: the node the library
// reads there, so that it still wins over the others; the Qualcomm one
// when the image has none.
std::string BoardNodeToLay(const CustConfig &config, const std::string &image);

// Why the chosen node gives no board id: "holds 12 bytes, fewer than 16",
// "cannot be read"; "none of ... exists" without a node.
std::string BoardNodeProblem(const BoardNode &node);

} // namespace qvtool

#endif
