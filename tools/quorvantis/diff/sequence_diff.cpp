#include "tools/quorvantis/diff/sequence_diff.h"

#include <algorithm>
#include <cstdint>

namespace qvtool {
namespace {

// The pairs (i, j) of equal elements kept, in order, plus an end marker.
std::vector<std::pair<int, int>> KeptPairs(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    const size_t n = a.size();
    const size_t m = b.size();
    std::vector<std::pair<int, int>> kept;
    if (n * m <= MAX_ALIGNED_CELLS) {
        // lengths[i][j]: the longest common subsequence of a[i..] and b[j..].
        std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
        const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
        for (size_t i = n; i-- > 0;) {
            for (size_t j = m; j-- > 0;) {
                lengths[at(i, j)] = a[i] == b[j] ? lengths[at(i + 1, j + 1)] + 1
                                                 : std::max(lengths[at(i + 1, j)], lengths[at(i, j + 1)]);
            }
        }
        for (size_t i = 0, j = 0; i < n && j < m;) {
            if (a[i] == b[j]) {
                kept.emplace_back(static_cast<int>(i++), static_cast<int>(j++));
            } else if (lengths[at(i + 1, j)] >= lengths[at(i, j + 1)]) {
                ++i;
            } else {
                ++j;
            }
        }
    } else {
        for (size_t i = 0; i < std::min(n, m); ++i) {
            if (a[i] == b[i]) {
                kept.emplace_back(static_cast<int>(i), static_cast<int>(i));
            }
        }
    }
    kept.emplace_back(static_cast<int>(n), static_cast<int>(m));
    return kept;
}

} // namespace

std::vector<SequenceChange> DiffSequences(const std::vector<std::string> &before,
                                          const std::vector<std::string> &after)
{
    std::vector<SequenceChange> changes;
    int i = 0;
    int j = 0;
    for (const auto &pair : KeptPairs(before, after)) {
        // The gap before this kept pair: pair up what was removed and added.
        while (i < pair.first && j < pair.second) {
            changes.push_back({i++, j++});
        }
        while (i < pair.first) {
            changes.push_back({i++, -1});
        }
        while (j < pair.second) {
            changes.push_back({-1, j++});
        }
        i = pair.first + 1;
        j = pair.second + 1;
    }
    return changes;
}

} // namespace qvtool
