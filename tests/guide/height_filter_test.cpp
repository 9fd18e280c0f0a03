// The height filter: 'F' steps through all, low, middle and high; each
// keeps the packages its markers' shapes put in its class, at the limits,
// for NaN and infinite heights too.
#include "guide/height_filter.h"

#include <math.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(HeightFilterTest, FStepsThroughAllLowMiddleHighAndBack)
{
    EXPECT_EQ(NextHeightFilter(kShowAllHeights), kShowLow);
    EXPECT_EQ(NextHeightFilter(kShowLow), kShowMiddle);
    EXPECT_EQ(NextHeightFilter(kShowMiddle), kShowHigh);
    EXPECT_EQ(NextHeightFilter(kShowHigh), kShowAllHeights);
    // A number that is no filter (a settings file edited by hand) starts over.
    EXPECT_EQ(NextHeightFilter(4), kShowAllHeights);
    EXPECT_EQ(NextHeightFilter(-1), kShowAllHeights);
    EXPECT_FALSE(IsHeightFilter(4));
    EXPECT_FALSE(IsHeightFilter(-1));
    EXPECT_TRUE(IsHeightFilter(kShowHigh));
}

TEST(HeightFilterTest, NamesAreTheHeightsWords)
{
    EXPECT_STREQ(HeightFilterName(kShowAllHeights), "all");
    EXPECT_STREQ(HeightFilterName(kShowLow), "low");
    EXPECT_STREQ(HeightFilterName(kShowMiddle), "middle");
    EXPECT_STREQ(HeightFilterName(kShowHigh), "high");
    EXPECT_STREQ(HeightFilterName(7), "?");
}

struct KeepCase {
    float z;
    int low, middle, high;  // kept by each filter
};

// The limits belong to the middle, as the square marker shows them; a NaN
// height is middle (its marker is the square), infinities low and high.
TEST(HeightFilterTest, EachFilterKeepsTheClassItsMarkersShow)
{
    const KeepCase cases[] = {
        {9.99f, 1, 0, 0},
        {nextafterf(10.0f, 0.0f), 1, 0, 0},
        {10.0f, 0, 1, 0},
        {12.5f, 0, 1, 0},
        {15.0f, 0, 1, 0},
        {nextafterf(15.0f, 100.0f), 0, 0, 1},
        {-0.0f, 1, 0, 0},
        {kNaN, 0, 1, 0},
        {-kNaN, 0, 1, 0},
        {kInf, 0, 0, 1},
        {-kInf, 1, 0, 0},
    };
    for (const KeepCase& c : cases) {
        EXPECT_TRUE(HeightFilterKeeps(kShowAllHeights, c.z)) << c.z;
        EXPECT_EQ(HeightFilterKeeps(kShowLow, c.z), c.low) << c.z;
        EXPECT_EQ(HeightFilterKeeps(kShowMiddle, c.z), c.middle) << c.z;
        EXPECT_EQ(HeightFilterKeeps(kShowHigh, c.z), c.high) << c.z;
        EXPECT_FALSE(HeightFilterKeeps(9, c.z)) << c.z;
    }
}

struct Packages {
    std::vector<PackageEntry> entries = {
        {1.0f, 2.0f, 5.0f},     // low
        {3.0f, 4.0f, 10.0f},    // middle
        {5.0f, 6.0f, 20.0f},    // high
        {7.0f, 8.0f, kNaN},     // middle
        {9.0f, 10.0f, -kInf},   // low
        {11.0f, 12.0f, 15.0f},  // middle
    };
    PackageList list() { return PackageList{entries.data(), (int)entries.size(), (int)entries.size()}; }
};

TEST(HeightFilterTest, CountsEachClassOnce)
{
    Packages packages;
    PackageList list = packages.list();
    int counts[kHeightClassCount] = {-1, -1, -1};
    CountHeightClasses(&list, counts);
    EXPECT_EQ(counts[kHeightLow], 2);
    EXPECT_EQ(counts[kHeightMiddle], 3);
    EXPECT_EQ(counts[kHeightHigh], 1);
    PackageList empty = {NULL, 0, 0};
    CountHeightClasses(&empty, counts);
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 0);
}

struct KeptCase {
    int filter;
    std::vector<int> indices;
};

TEST(HeightFilterTest, KeepsTheIndicesAndEntriesOfItsClassInListOrder)
{
    const KeptCase cases[] = {
        {kShowAllHeights, {0, 1, 2, 3, 4, 5}},
        {kShowLow, {0, 4}},
        {kShowMiddle, {1, 3, 5}},
        {kShowHigh, {2}},
        {11, {}},
    };
    Packages packages;
    PackageList list = packages.list();
    for (const KeptCase& c : cases) {
        std::vector<int> kept(list.packageCount, -1);
        std::vector<PackageEntry> entries(list.packageCount);
        int count = KeepHeights(&list, c.filter, kept.data(), entries.data());
        ASSERT_EQ(count, (int)c.indices.size()) << c.filter;
        for (int i = 0; i < count; i++) {
            EXPECT_EQ(kept[i], c.indices[i]) << c.filter;
            EXPECT_EQ(entries[i].x, list.entries[c.indices[i]].x) << c.filter;
            EXPECT_EQ(entries[i].y, list.entries[c.indices[i]].y) << c.filter;
        }
        // The indices alone.
        EXPECT_EQ(KeepHeights(&list, c.filter, kept.data(), NULL), count);
    }
}

}  // namespace
