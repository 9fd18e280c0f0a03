#include <gtest/gtest.h>

#include <vector>

#include "route/route.h"

namespace {

struct KeepCase {
    const char* name;
    std::vector<int> oldOrder;
    std::vector<int> oldToNew;
    std::vector<int> expected;
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeepRouteOrderTest : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepRouteOrderTest, KeepsTheRemainingPointsInTheirOldOrder)
{
    const KeepCase& c = GetParam();
    std::vector<int> newOrder(c.oldOrder.size() + 1, -7);
    int kept = KeepRouteOrder(c.oldOrder.data(), (int)c.oldOrder.size(), c.oldToNew.data(),
                              (int)c.oldToNew.size(), newOrder.data());
    ASSERT_EQ(kept, (int)c.expected.size());
    newOrder.resize(kept);
    EXPECT_EQ(newOrder, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepRouteOrderTest,
    ::testing::Values(
        KeepCase{"Empty", {}, {}, {}},
        KeepCase{"NothingGone", {2, 0, 3, 1}, {0, 1, 2, 3}, {2, 0, 3, 1}},
        // The reader keeps file order, so the survivors close up.
        KeepCase{"OneGone", {3, 0, 2, 1}, {0, -1, 1, 2}, {2, 0, 1}},
        KeepCase{"FirstAndLastOfTheRouteGone", {4, 1, 0, 3, 2}, {0, 1, -1, 2, -1}, {1, 0, 2}},
        KeepCase{"AllGone", {1, 0, 2}, {-1, -1, -1}, {}},
        KeepCase{"Renumbered", {0, 1, 2, 3}, {3, -1, 0, 1}, {3, 0, 1}},
        KeepCase{"OnlyOneLeft", {2, 1, 0}, {-1, 0, -1}, {0}},
        // An order that does not fit the list is read as far as it does.
        KeepCase{"EntriesOutOfRangeSkipped", {1, -1, 5, 0, 2}, {1, 0, -1, 2, 3}, {0, 1}},
        // A route that leaves points out (no place on the map): the others'
        // indices reach beyond its length.
        KeepCase{"ShorterThanTheList", {4, 0, 2}, {0, 1, -1, 2, 3}, {3, 0}}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return info.param.name; });

}  // namespace
