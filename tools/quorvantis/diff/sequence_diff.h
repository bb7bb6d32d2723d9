#ifndef QUORVANTIS_TOOLS_SEQUENCE_DIFF_H
#define QUORVANTIS_TOOLS_SEQUENCE_DIFF_H

#include <string>
#include <vector>

namespace qvtool {

// One difference between two sequences: an element removed (only before),
// added (only after), or changed in place (both).
struct SequenceChange {
    int before = -1; // index in the old sequence, -1 for an addition
    int after = -1;  // index in the new sequence, -1 for a removal
};

// The changes that turn before into after, in order: the elements of a
// longest common subsequence stay; between two of them, removed and added
// elements pair up as changes, the rest stay removals or additions. Past
// MAX_ALIGNED_CELLS comparisons, elements are paired by position instead.
std::vector<SequenceChange> DiffSequences(const std::vector<std::string> &before,
                                          const std::vector<std::string> &after);

constexpr size_t MAX_ALIGNED_CELLS = 16u << 20;

} // namespace qvtool

#endif
