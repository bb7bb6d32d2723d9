#ifndef QUORVANTIS_TESTS_SUPPORT_TREE_SNAPSHOT_H
#define QUORVANTIS_TESTS_SUPPORT_TREE_SNAPSHOT_H

#include <map>
#include <string>

namespace qvtest {

// Every entry's mode, and every regular file's bytes, by path below dir: two
// snapshots compare equal when nothing in the tree changed.
std::map<std::string, std::string> SnapshotTree(const std::string &dir);

} // namespace qvtest

#endif
