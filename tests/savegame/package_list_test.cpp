// The height classes that pick a marker's shape, at and around both limits.
#include "savegame/package_list.h"

#include <math.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each case pairs a height with the class PackageHeightClass must give it. Both limits, 10 and 15,
// are middle, while the nearest float below 10 is low and the nearest float above 15 is high. NaN
// of either sign fails both comparisons and lands in the middle class.
TEST(PackageHeightClass, LimitsBelongToTheMiddle)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct {
        float z;
        int heightClass;
    } cases[] = {
        {9.99f, kHeightLow},
        {nextafterf(10.0f, 0.0f), kHeightLow},
        {10.0f, kHeightMiddle},
        {12.5f, kHeightMiddle},
        {15.0f, kHeightMiddle},
        {nextafterf(15.0f, 100.0f), kHeightHigh},
        {15.01f, kHeightHigh},
        {-0.0f, kHeightLow},
        {-500.0f, kHeightLow},
        {1e30f, kHeightHigh},
        {inf, kHeightHigh},
        {-inf, kHeightLow},
        // A NaN height is neither below nor above: the square.
        {std::numeric_limits<float>::quiet_NaN(), kHeightMiddle},
        {-std::numeric_limits<float>::quiet_NaN(), kHeightMiddle},
    };
    for (const auto& c : cases) {
        // Streaming c.z names the failing height, since the table has no case names.
        EXPECT_EQ(PackageHeightClass(c.z), c.heightClass) << c.z;
    }
}

TEST(HeightClassName, NamesEachClassAndNothingElse)
{
    EXPECT_STREQ(HeightClassName(kHeightLow), "low");
    EXPECT_STREQ(HeightClassName(kHeightMiddle), "middle");
    EXPECT_STREQ(HeightClassName(kHeightHigh), "high");
    // Values outside the three classes, -1 and 3 here, both give "?".
    EXPECT_STREQ(HeightClassName(-1), "?");
    EXPECT_STREQ(HeightClassName(3), "?");
}

}  // namespace
