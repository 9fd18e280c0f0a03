// The nearest list against cases worked out by hand and against a plain
// stable sort of every package; the compass on its eight boundaries and
// centres.
#include "savegame/nearest_packages.h"

#include <math.h>
#include <stdint.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// Non-finite coordinates that the nearest list must skip and the compass must handle.
const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();
// From -3e38 to +3e38 as floats, in double.
const double kFar = 2.0 * (double)3e38f;

// The list borrows the vector's storage, so the vector must outlive it and must not be resized
// while it is in use. Both count fields are set to the size.
PackageList View(std::vector<PackageEntry>& entries)
{
    return PackageList{entries.data(), (int)entries.size(), (int)entries.size()};
}

// One hand-worked query: the package set, the point, how many are wanted, and the exact expected
// index, distance and compass name at each rank.
struct NearestCase {
    const char* name;
    std::vector<PackageEntry> packages;
    float x;
    float y;
    int wanted;
    std::vector<int> indices;          // expected, nearest first
    std::vector<double> distances;     // expected, exactly
    std::vector<const char*> compass;  // expected names
};

void PrintTo(const NearestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case runs FindNearestPackages once and compares every field of every rank it writes.
class NearestCaseTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestCaseTest, WritesExactlyTheseNearestFirst)
{
    NearestCase c = GetParam();
    PackageList list = View(c.packages);
    // One slot more than wanted, to see that nothing is written beyond.
    int slots = c.wanted > 0 ? c.wanted : 0;
    // Every slot starts as a sentinel with index -7; a negative wanted still gets one slot, so a
    // write there would show.
    std::vector<NearPackage> out((size_t)slots + 1, NearPackage{-7, -7.0, -7});
    // The return value is the number of slots filled; it is never more than max(wanted, 0) or the
    // number of usable packages.
    int count = FindNearestPackages(&list, c.x, c.y, c.wanted, out.data());

    ASSERT_EQ(count, (int)c.indices.size());
    for (int k = 0; k < count; k++) {
        EXPECT_EQ(out[k].index, c.indices[k]) << "rank " << k + 1;
        // Distances are compared as exact doubles, so the cases use only values such as 5.0 or
        // sqrt(2.0) that come out exactly.
        EXPECT_EQ(out[k].distance, c.distances[k]) << "rank " << k + 1;
        EXPECT_STREQ(CompassName(out[k].compass), c.compass[k]) << "rank " << k + 1;
    }
    for (size_t k = (size_t)count; k < out.size(); k++) {
        EXPECT_EQ(out[k].index, -7) << "slot " << k << " was written";
    }
}

// Worked ties: in TiesKeepListOrder the distances are 1, 2, 1, 0.5, 1, 1, so rank 1 is index 3 and
// ranks 2–5 are indices 0, 2, 4 and 5 in list order, while index 1 at distance 2 is cut. In
// NonFiniteLeftOut, index 6 has a NaN height and is still kept, because only x and y are checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestCaseTest,
    ::testing::Values(
        NearestCase{"NoPackages", {}, 0.0f, 0.0f, 5, {}, {}, {}},
        NearestCase{"OnePackage", {{3.0f, 4.0f, 12.0f}}, 0.0f, 0.0f, 5, {0}, {5.0}, {"NE"}},
        NearestCase{"WantedMoreThanCount",
                    {{0.0f, -2.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}},
                    0.0f, 0.0f, 10, {1, 0, 2}, {1.0, 2.0, 3.0}, {"W", "S", "N"}},
        NearestCase{"WantedFewerThanCount",
                    {{9.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f},
                     {0.0f, -2.0f, 0.0f}},
                    0.0f, 0.0f, 2, {1, 3}, {1.0, 2.0}, {"N", "S"}},
        NearestCase{"OneWanted",
                    {{9.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}},
                    0.0f, 0.0f, 1, {1}, {5.0}, {"E"}},
        // Four at one distance: list order, however they come in.
        NearestCase{"TiesKeepListOrder",
                    {{0.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
                     {0.0f, 0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
                    0.0f, 0.0f, 5, {3, 0, 2, 4, 5}, {0.5, 1.0, 1.0, 1.0, 1.0},
                    {"N", "N", "W", "S", "E"}},
        // The last slot is taken by the first of the tied ones.
        NearestCase{"TieAtTheCut",
                    {{0.0f, 5.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, {-4.0f, -3.0f, 0.0f},
                     {1.0f, 1.0f, 0.0f}},
                    0.0f, 0.0f, 2, {3, 0}, {sqrt(2.0), 5.0}, {"NE", "N"}},
        NearestCase{"SamePositionTwice",
                    {{2.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 3.0f}, {1.0f, 1.0f, 30.0f}},
                    1.0f, 1.0f, 3, {1, 2, 0}, {0.0, 0.0, sqrt(2.0)}, {"N", "N", "NE"}},
        NearestCase{"HeightIgnored",
                    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 1000.0f}}, 0.0f, 0.0f, 2, {1, 0},
                    {0.5, 1.0}, {"N", "E"}},
        NearestCase{"NonFiniteLeftOut",
                    {{kNan, 0.0f, 0.0f}, {0.0f, kInf, 0.0f}, {4.0f, 0.0f, 0.0f},
                     {-kInf, 1.0f, 0.0f}, {1.0f, kNan, 0.0f}, {1.0f, 0.0f, 0.0f},
                     {1.0f, 1.0f, kNan}},
                    0.0f, 0.0f, 5, {5, 6, 2}, {1.0, sqrt(2.0), 4.0}, {"E", "NE", "E"}},
        NearestCase{"OnlyNonFinite", {{kNan, kNan, 0.0f}, {kInf, 0.0f, 0.0f}}, 0.0f, 0.0f, 5,
                    {}, {}, {}},
        NearestCase{"AwayFromTheOrigin",
                    {{-1000.0f, 500.0f, 0.0f}, {-1003.0f, 496.0f, 0.0f}, {-990.0f, 500.0f, 0.0f}},
                    -1000.0f, 500.0f, 3, {0, 1, 2}, {0.0, 5.0, 10.0}, {"N", "SW", "E"}},
        // Across the whole float range: the distance stays finite.
        NearestCase{"FarApart",
                    {{3e38f, -3e38f, 0.0f}, {-3e38f, 3e38f, 0.0f}}, -3e38f, 3e38f, 2, {1, 0},
                    {0.0, sqrt(2.0 * kFar * kFar)}, {"N", "SE"}},
        NearestCase{"NoneWanted", {{1.0f, 0.0f, 0.0f}}, 0.0f, 0.0f, 0, {}, {}, {}},
        NearestCase{"NegativeWanted", {{1.0f, 0.0f, 0.0f}}, 0.0f, 0.0f, -3, {}, {}, {}},
        NearestCase{"PointNotFinite", {{1.0f, 0.0f, 0.0f}}, kNan, 0.0f, 2, {}, {}, {}},
        NearestCase{"PointInfinite", {{1.0f, 0.0f, 0.0f}}, 0.0f, -kInf, 2, {}, {}, {}}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

// The plainest nearest list: every usable package with its distance, sorted
// stably by distance.
std::vector<NearPackage> Plain(const std::vector<PackageEntry>& packages, float x, float y,
                               int wanted)
{
    // Each usable package is entered with its distance; compass stays 0 because the callers check
    // it separately.
    std::vector<NearPackage> all;
    for (size_t i = 0; i < packages.size(); i++) {
        const PackageEntry& e = packages[i];
        // A package whose x or y is NaN or infinite is left out, matching what NonFiniteLeftOut
        // expects.
        if (std::isfinite(e.x) && std::isfinite(e.y)) {
            // The differences are taken in double, so two points ±3e38 apart give a finite
            // distance where a float difference would overflow to infinity.
            double dx = (double)e.x - x;
            double dy = (double)e.y - y;
            all.push_back(NearPackage{(int)i, sqrt(dx * dx + dy * dy), 0});
        }
    }
    // stable_sort keeps list order among equal distances, and that order is what
    // FindNearestPackages must reproduce.
    std::stable_sort(all.begin(), all.end(), [](const NearPackage& a, const NearPackage& b) {
        return a.distance < b.distance;
    });
    // Callers pass a non-negative wanted; when it is at least the number of usable packages, all
    // of them are kept.
    if ((int)all.size() > wanted) {
        all.resize((size_t)wanted);
    }
    return all;
}

// Packages on a coarse grid, so that many lie at equal distances, with a
// few that have no place.
std::vector<PackageEntry> RandomPackages(uint32_t* state, int count)
{
    // The unsigned multiply-add wraps modulo 2^32, so each seed gives the same list on every run.
    std::vector<PackageEntry> list;
    for (int i = 0; i < count; i++) {
        *state = *state * 1664525u + 1013904223u;
        // The low 8 bits are dropped before the value is used.
        uint32_t r = *state >> 8;
        // x and y each take one of 61 grid values from -480 to 480 in steps of 16, so many
        // packages end up at equal distances.
        float x = (float)((int)(r % 61) - 30) * 16.0f;
        float y = (float)((int)((r / 61) % 61) - 30) * 16.0f;
        // Roughly one package in 97 gets a NaN x and must be left out.
        if (r % 97 == 0) {
            x = kNan;
        }
        list.push_back(PackageEntry{x, y, (float)(r % 25)});
    }
    return list;
}

TEST(NearestPackages, MatchesAStableSortOnThousandsOfPackages)
{
    // Fixed seed: a failure always repeats with the same lists.
    uint32_t state = 12345;
    // 5000 is more than any list here holds (at most 1000 + 19 × 150 = 3850), so it checks the
    // case where everything usable is returned.
    const int wantedCounts[] = {1, 5, 17, 300, 5000};
    for (int round = 0; round < 20; round++) {
        std::vector<PackageEntry> packages = RandomPackages(&state, 1000 + round * 150);
        PackageList list = View(packages);
        // x runs from -100 to 99 and y from -64 to 95; most of these points lie off the grid of
        // 16, so the distances are not round numbers.
        float x = (float)(round * 37 % 200) - 100.0f;
        float y = (float)(round * 53 % 160) - 64.0f;
        for (int wanted : wantedCounts) {
            std::vector<NearPackage> expected = Plain(packages, x, y, wanted);
            // The output needs room for wanted entries even when fewer are usable.
            std::vector<NearPackage> out((size_t)wanted);
            int count = FindNearestPackages(&list, x, y, wanted, out.data());
            ASSERT_EQ(count, (int)expected.size()) << "round " << round << " wanted " << wanted;
            for (int k = 0; k < count; k++) {
                ASSERT_EQ(out[k].index, expected[k].index)
                    << "round " << round << " wanted " << wanted << " rank " << k + 1;
                ASSERT_EQ(out[k].distance, expected[k].distance);
                const PackageEntry& e = packages[(size_t)out[k].index];
                // The compass is recomputed from the float differences the reader would see.
                ASSERT_EQ(out[k].compass, CompassPoint(e.x - x, e.y - y));
            }
        }
    }
}

// Every package of a large list, and all but one: a walk that cost count
// times wanted would take ten seconds and more here.
TEST(NearestPackages, SortsMoreThanAHundredThousandPackagesLikeAStableSort)
{
    uint32_t state = 777;
    std::vector<PackageEntry> packages = RandomPackages(&state, 120000);
    PackageList list = View(packages);
    // 1000000 asks for every usable package; 119999 asks for all but one, so the last of them is
    // dropped.
    for (int wanted : {1000000, 119999}) {
        std::vector<NearPackage> expected = Plain(packages, 3.0f, -5.0f, wanted);
        // Room for a million results, although fewer than 120000 can be filled.
        std::vector<NearPackage> out((size_t)wanted);
        int count = FindNearestPackages(&list, 3.0f, -5.0f, wanted, out.data());
        ASSERT_EQ(count, (int)expected.size()) << "wanted " << wanted;
        for (int k = 0; k < count; k++) {
            ASSERT_EQ(out[k].index, expected[k].index) << "wanted " << wanted << " rank " << k + 1;
            ASSERT_EQ(out[k].distance, expected[k].distance);
        }
    }
}

// Bearings exactly on each boundary, and the double just below it.
TEST(CompassPointOfBearing, EachBoundaryBelongsToTheSectorClockwiseFromIt)
{
    for (int k = 0; k < 8; k++) {
        // Boundaries lie at 22.5, 67.5, …, 337.5. For k = 0, 22.5 gives NE and the double just
        // below it gives N; for k = 7, 337.5 wraps round to N.
        double boundary = 22.5 + 45.0 * k;
        EXPECT_EQ(CompassPointOfBearing(boundary), (k + 1) % 8) << boundary;
        // nextafter toward 0 is the largest double below the boundary, since every boundary is
        // positive.
        EXPECT_EQ(CompassPointOfBearing(nextafter(boundary, 0.0)), k) << boundary;
        // The same boundary one turn down and one turn up.
        EXPECT_EQ(CompassPointOfBearing(boundary - 360.0), (k + 1) % 8) << boundary;
        // Below -337.5 at k = 0 means nextafter toward -360; the result shows that bearings are
        // reduced modulo 360 before the sector is chosen.
        EXPECT_EQ(CompassPointOfBearing(nextafter(boundary - 360.0, -360.0)), k) << boundary;
        EXPECT_EQ(CompassPointOfBearing(boundary + 720.0), (k + 1) % 8) << boundary;
    }
}

// 765 is 720 + 45 and -315 is 45 - 360, so both are NE. Infinities and NaN have no bearing and
// come out as N.
TEST(CompassPointOfBearing, CentresAndOddValues)
{
    struct {
        double bearing;
        int point;
    } cases[] = {
        {0.0, kCompassN},      {-0.0, kCompassN},     {45.0, kCompassNE},
        {90.0, kCompassE},     {135.0, kCompassSE},   {180.0, kCompassS},
        {-180.0, kCompassS},   {225.0, kCompassSW},   {270.0, kCompassW},
        {-90.0, kCompassW},    {315.0, kCompassNW},   {360.0, kCompassN},
        {-1e-300, kCompassN},  {359.999, kCompassN},  {765.0, kCompassNE},
        {-315.0, kCompassNE},  {HUGE_VAL, kCompassN}, {-HUGE_VAL, kCompassN},
        {NAN, kCompassN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompassPointOfBearing(c.bearing), c.point) << c.bearing;
    }
}

// dx points east and dy north: (1, 0) is E and (0, 1) is N, so bearings run clockwise from north.
// (1e-45, 1e-45), the smallest subnormals, must still read as NE.
TEST(CompassPoint, CentresOfTheEightPoints)
{
    struct {
        float dx;
        float dy;
        const char* name;
    } cases[] = {
        {0.0f, 1.0f, "N"},      {1.0f, 1.0f, "NE"},    {1.0f, 0.0f, "E"},
        {1.0f, -1.0f, "SE"},    {0.0f, -1.0f, "S"},    {-1.0f, -1.0f, "SW"},
        {-1.0f, 0.0f, "W"},     {-1.0f, 1.0f, "NW"},   {0.0f, 2048.0f, "N"},
        {1e-45f, 1e-45f, "NE"}, {3e38f, -3e38f, "SE"}, {-kInf, -kInf, "SW"},
        {kInf, 1.0f, "E"},      {-0.0f, -5.0f, "S"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(CompassName(CompassPoint(c.dx, c.dy)), c.name) << c.dx << "," << c.dy;
    }
}

// A direction a hair either side of each boundary: counter-clockwise of it is
// the sector before, clockwise the sector after.
TEST(CompassPoint, EachBoundaryIsWhereItShouldBe)
{
    const double kPi = 3.14159265358979323846;
    const double kHair = 1e-4;  // degrees; far above a float's angular step at 1000 units
    for (int k = 0; k < 8; k++) {
        double boundary = 22.5 + 45.0 * k;
        for (int side = -1; side <= 1; side += 2) {
            double radians = (boundary + side * kHair) * kPi / 180.0;
            // Built as sin for east and cos for north, matching the clockwise-from-north bearings
            // that CompassPoint uses.
            float dx = (float)(1000.0 * sin(radians));
            float dy = (float)(1000.0 * cos(radians));
            // Just counter-clockwise of a boundary is sector k; just clockwise of it is sector
            // k+1, wrapping round to 0 after 7.
            int expected = side < 0 ? k : (k + 1) % 8;
            EXPECT_EQ(CompassPoint(dx, dy), expected) << boundary << (side < 0 ? " -" : " +");
        }
    }
}

// Every zero sign pair and every NaN pair has no direction, and each must come out as N.
TEST(CompassPoint, NoAngleIsNorth)
{
    const float cases[][2] = {{0.0f, 0.0f}, {-0.0f, -0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f},
                              {kNan, 1.0f}, {1.0f, kNan},   {kNan, kNan}};
    for (const auto& c : cases) {
        EXPECT_EQ(CompassPoint(c[0], c[1]), kCompassN) << c[0] << "," << c[1];
    }
}

TEST(CompassName, NamesEachPointAndNothingElse)
{
    const char* const names[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    for (int point = 0; point < 8; point++) {
        EXPECT_STREQ(CompassName(point), names[point]);
    }
    // Values outside 0–7 give "?" rather than indexing past the name table.
    EXPECT_STREQ(CompassName(-1), "?");
    EXPECT_STREQ(CompassName(8), "?");
}

}  // namespace
