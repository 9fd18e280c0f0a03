/*
 * Checks RouteLength, which sums the legs between points taken in a given order, optionally from a
 * start and optionally back to where the route began, on a 3-4-5 triangle whose legs are whole
 * numbers. It also checks that RouteDistance is computed in double, so float inputs lose no
 * precision and do not overflow.
 */
#include <math.h>

#include <gtest/gtest.h>

#include <vector>

#include "route/route.h"

namespace {

// A 3-4-5 triangle and a start below it: every leg is a whole number.
const std::vector<RoutePoint> kTriangle = {{0, 0}, {3, 4}, {3, 0}};
const RoutePoint kBelow = {0, -4};

// One table row: the points, the order to visit them, whether kBelow is the start, whether the
// route closes, and the exact sum expected.
struct LengthCase {
    const char* name;
    std::vector<RoutePoint> points;
    std::vector<int> order;
    bool hasStart;
    bool closed;
    double expected;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class RouteLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RouteLengthTest, AddsTheLegsOfTheForm)
{
    const LengthCase& c = GetParam();
    double length = RouteLength(c.points.data(), c.order.data(), (int)c.order.size(),
                                c.hasStart ? &kBelow : NULL, c.closed);
    EXPECT_DOUBLE_EQ(length, c.expected);
}

// Worked sums: Open is 5 + 4 and OpenOtherOrder 5 + 3. Closed adds the 3 back to (0,0). FromAStart
// adds 4 from kBelow to (0,0), and when closed 5 back from (3,0). One point from kBelow is 5 there
// and 5 back.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteLengthTest,
    ::testing::Values(LengthCase{"Empty", {}, {}, false, true, 0.0},
                      LengthCase{"EmptyFromAStart", {}, {}, true, true, 0.0},
                      LengthCase{"OnePoint", {{7, 7}}, {0}, false, true, 0.0},
                      LengthCase{"OnePointFromAStartAndBack", {{0, 1}}, {0}, true, true, 10.0},
                      LengthCase{"Open", kTriangle, {0, 1, 2}, false, false, 9.0},
                      LengthCase{"OpenOtherOrder", kTriangle, {1, 0, 2}, false, false, 8.0},
                      LengthCase{"Closed", kTriangle, {0, 1, 2}, false, true, 12.0},
                      LengthCase{"OpenFromAStart", kTriangle, {0, 1, 2}, true, false, 13.0},
                      LengthCase{"ClosedFromAStart", kTriangle, {0, 1, 2}, true, true, 18.0}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

TEST(RouteDistanceTest, IsComputedInDouble)
{
    // Far apart floats whose difference a float could not hold exactly.
    RoutePoint a = {16777216.0f, 0.0f};
    RoutePoint b = {-1.0f, 0.0f};
    EXPECT_EQ(RouteDistance(a, b), 16777217.0);
    EXPECT_EQ(RouteDistance(a, a), 0.0);
    // Each coordinate differs by 6e38, beyond the largest float of about 3.4e38, so only a
    // difference taken in double stays finite.
    RoutePoint c = {3e38f, 3e38f};
    RoutePoint d = {-3e38f, -3e38f};
    EXPECT_TRUE(isfinite(RouteDistance(c, d)));
}

}  // namespace
