// The binned markers answer as a search of all of them would: for boxes
// anywhere in the region, markers of any size, centres beyond the region,
// and crowds too large to bin.
#include "guide/near_markers.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// Reference answer: a check of every marker against the box, capped at enough, so it matches a
// search that may stop early. With enough 4 and seven markers covered, both sides must give 4.
int CountAll(const std::vector<ScreenMarker>& markers, const PixelBox& box, int enough)
{
    int covered = 0;
    for (const ScreenMarker& m : markers) {
        covered += BoxCoversMarker(&box, &m);
    }
    return covered < enough ? covered : enough;
}

// One crowd of markers around the region's middle (300, 250); binned is the value near->binned
// must report after binning.
struct CrowdCase {
    const char* name;
    int count;
    double spread;  // markers lie within this many pixels of the region's middle
    // Each marker's half-size is drawn from [0, largestHalf).
    double largestHalf;
    int binned;
};

void PrintTo(const CrowdCase& c, std::ostream* os)
{
    *os << c.name;
}

class NearMarkersTest : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(NearMarkersTest, CountsAsASearchOfAllOfThemWould)
{
    const CrowdCase& c = GetParam();
    const PixelBox region = {100, 50, 500, 450};
    // A fixed seed, so each case draws the same markers and boxes on every run and a failure can
    // be repeated.
    std::mt19937 random(25);
    std::uniform_real_distribution<double> offset(-c.spread, c.spread);
    std::uniform_real_distribution<double> half(0.0, c.largestHalf);
    std::vector<ScreenMarker> markers;
    for (int i = 0; i < c.count; i++) {
        markers.push_back(ScreenMarker{300.0 + offset(random), 250.0 + offset(random), half(random)});
    }
    // A marker with a NaN x goes in after the crowd, and both counts must still agree with it
    // present.
    markers.push_back(ScreenMarker{std::numeric_limits<double>::quiet_NaN(), 250.0, 2.0});
    auto near = std::make_unique<NearMarkers>();
    BinNearMarkers(markers.data(), (int)markers.size(), &region, near.get());
    EXPECT_EQ(near->binned, c.binned);
    // Boxes start inside the region and are 1 to 60 pixels a side. Those that spill past its right
    // or bottom edge are skipped below, so only boxes wholly inside are compared.
    std::uniform_int_distribution<int> x(region.left, region.right - 1);
    std::uniform_int_distribution<int> y(region.top, region.bottom - 1);
    std::uniform_int_distribution<int> size(1, 60);
    for (int i = 0; i < 500; i++) {
        int left = x(random);
        int top = y(random);
        PixelBox box = {left, top, left + size(random), top + size(random)};
        if (!BoxInside(&box, &region)) {
            continue;
        }
        // Caps of 1 and 4 test the early stop; 1 << 30 leaves the count uncapped.
        for (int enough : {1, 4, 1 << 30}) {
            ASSERT_EQ(CountCoveredMarkers(near.get(), &box, enough), CountAll(markers, box, enough))
                << box.left << "," << box.top << " " << box.right << "," << box.bottom;
        }
    }
    // A cap of zero must give zero whatever the box holds.
    PixelBox box = {200, 200, 300, 300};
    EXPECT_EQ(CountCoveredMarkers(near.get(), &box, 0), 0);
}

// "None" still expects binned 1. In LargeMarkersAround a spread of 260 puts centres from 40 to 560
// in x, beyond the region's 100 to 500, and halves up to 40 reach back into it. In TooManyToBin,
// 3000 markers leave binned at 0.
INSTANTIATE_TEST_SUITE_P(
    Crowds, NearMarkersTest,
    ::testing::Values(CrowdCase{"None", 0, 10.0, 1.0, 1},
                      CrowdCase{"SmallMarkersInside", 1000, 200.0, 4.5, 1},
                      // Centres beyond the region whose squares reach into it.
                      CrowdCase{"LargeMarkersAround", 500, 260.0, 40.0, 1},
                      CrowdCase{"TooManyToBin", 3000, 150.0, 3.0, 0}),
    [](const ::testing::TestParamInfo<CrowdCase>& info) { return info.param.name; });

}  // namespace
