// The changes between two sequences of rows.
#include <gtest/gtest.h>

#include "tools/quorvantis/diff/sequence_diff.h"

namespace {

TEST(DiffSequences, KeepsTheCommonRunAndPairsWhatChangedBetween)
{
    using Pairs = std::vector<std::pair<int, int>>;
    // Between common rows, old and new are paired by position, and a surplus row has -1 on the
    // side that lacks it. {"a", "b"} against {"x", "y", "z"} shares nothing, so 0 pairs with 0, 1
    // with 1, and the third new row gives {-1, 2}.
    const struct {
        int line;
        std::vector<std::string> before;
        std::vector<std::string> after;
        Pairs changes; // (before, after), -1 for none
    } cases[] = {
        {__LINE__, {"a", "b"}, {"a", "b"}, {}},
        {__LINE__, {"a", "b", "c"}, {"a", "x", "c"}, {{1, 1}}},
        {__LINE__, {"a", "c"}, {"x", "a", "c"}, {{-1, 0}}},
        {__LINE__, {"a", "b", "c"}, {"a", "c"}, {{1, -1}}},
        {__LINE__, {"a", "b"}, {"x", "y", "z"}, {{0, 0}, {1, 1}, {-1, 2}}},
        {__LINE__, {}, {"a"}, {{-1, 0}}},
        {__LINE__, {"a"}, {}, {{0, -1}}},
    };
    for (const auto &c : cases) {
        // Each case fails at the same EXPECT_EQ, so the trace gives the line where the case was
        // written.
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        Pairs got;
        for (const qvtool::SequenceChange &change : qvtool::DiffSequences(c.before, c.after)) {
            got.emplace_back(change.before, change.after);
        }
        EXPECT_EQ(got, c.changes);
    }
}

} // namespace
