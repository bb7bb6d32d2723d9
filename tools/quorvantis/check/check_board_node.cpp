/*
 * Reports why a device with this image would have no board id, and which region table rows that
 * disables. CheckBoardNode finds the chosen node, warns about dangling links placed after it, then
 * asks config for the id and stops if it gets one. Otherwise it reports an error when some row
 * names a board, or a warning when none does. With neither a chosen node nor such a row, only the
 * dangling links are reported.
 */
#include <sys/stat.h>

#include <algorithm>

#include "common/device_root.h"
#include "config/region_wildcard.h"
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/image/board_node.h"

namespace qvtool {
namespace {

// The rows that only a device with a board id can match.
std::vector<const TableRow *> RowsNamingABoard(const CountryXml &country)
{
    // The pointers lead into country.rows, so they are good only while country lives and its rows
    // stay unchanged.
    std::vector<const TableRow *> rows;
    for (const TableRow &row : country.rows) {
        if (row.values.boardId != REGION_WILDCARD && !row.values.boardId.empty()) {
            rows.push_back(&row);
        }
    }
    return rows;
}

// One row gives "row 3", two give "rows 3 and 5", three give "rows 3, 5 and 9": only the last
// separator is " and ".
std::string RowNumbers(const std::vector<const TableRow *> &rows)
{
    std::string text = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + std::to_string(rows[i]->number);
    }
    return text;
}

// A node before the chosen one that holds a whole board id: the library
// never reads it, as only the last existing node counts.
std::string GoodEarlierNode(const BoardNode &node)
{
    for (const std::string &candidate : node.candidates) {
        if (candidate == node.chosen) {
            break;
        }
        struct stat info {};
        // stat follows links, so a link to a regular file counts as one. A file shorter than
        // BOARD_ID_BYTES cannot hold a whole id and is passed over.
        if (stat(quorvantis::HostPath(candidate).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size >= BOARD_ID_BYTES) {
            return candidate;
        }
    }
    return "";
}

} // namespace

void CheckBoardNode(CustConfig &config, const CountryXml &country, Findings &findings)
{
    if (!config.useExtraPath) {
        return;
    }
    const BoardNode node = FindBoardNode(config);
    // A link after the chosen node would have been read, had it led somewhere.
    bool passed = node.chosen.empty();
    // With candidates A, B and C and B chosen, only a dangling C is reported. With none chosen,
    // passed is true from the start and each dangling link is.
    for (const std::string &candidate : node.candidates) {
        if (candidate == node.chosen) {
            passed = true;
            continue;
        }
        const bool dangling = std::find(node.dangling.begin(), node.dangling.end(), candidate) != node.dangling.end();
        if (dangling && passed) {
            findings.Warning("board-node-dangling", candidate, 0,
                             "a link that leads nowhere in the image: the library counts it as absent and " +
                                 (node.chosen.empty() ? std::string("finds no board node")
                                                      : "reads " + node.chosen + " instead"));
        }
    }
    std::string boardId;
    if (config.GetBoardId(boardId) == 0) {
        return;
    }
    const std::vector<const TableRow *> naming = RowsNamingABoard(country);
    if (node.chosen.empty() && naming.empty()) {
        return;
    }
    std::string message = BoardNodeProblem(node) + ", so the device has no board id";
    const std::string good = GoodEarlierNode(node);
    if (!good.empty()) {
        message += " (the library reads only the last node that exists, so " + good + " is not read)";
    }
    if (naming.empty()) {
        findings.Warning("board-id-missing", node.chosen, 0, message + "; no row names a board, so none depends on it");
        return;
    }
    message += ": " + RowNumbers(naming) + " of the region table " +
        (naming.size() == 1 ? "names a board and never matches" : "name a board and never match");
    // Without a node there is no file to point at, so the error goes to the first row that names a
    // board. The early return above ensures there is one.
    if (node.chosen.empty()) {
        findings.Error("board-id-missing", country.path, naming.front()->line, message);
    } else {
        findings.Error("board-id-missing", node.chosen, 0, message);
    }
}

} // namespace qvtool
