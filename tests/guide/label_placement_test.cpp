// Labels beside points that never overlap: the route's stop numbers and the
// nearest packages' ranks stay readable however close their points lie.
#include "guide/label_placement.h"

#include <math.h>

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

// A digit with its backdrop, as the route's numbers are drawn, and the
// classic markers at the start view (0.01 map units, 224 pixels a unit).
const int kLabelSide = 18;
const double kStartMarkerHalf = 2.24;
const PixelBox kWindow = {0, 0, 640, 480};

LabelRequest Request(double x, double y, double half = kStartMarkerHalf)
{
    LabelRequest request = {x, y, half, kLabelSide, kLabelSide};
    return request;
}

// The farthest a label may stand from its point: the last ring's gap,
// beyond the marker, on the diagonal.
double FarthestReach(const LabelRequest& r)
{
    double gap = kLabelFirstGap + (kLabelRings - 1) * r.height / 2.0;
    return (r.markerHalf + gap + 1.0) * sqrt(2.0);
}

double DistanceToBox(double x, double y, const PixelBox& box)
{
    double dx = fmax(fmax(box.left - x, x - box.right), 0.0);
    double dy = fmax(fmax(box.top - y, y - box.bottom), 0.0);
    return sqrt(dx * dx + dy * dy);
}

// What every placement promises of the labels it placed: inside the bounds,
// clear of their own markers, apart from each other, near their points, a
// leader exactly when they stand away from the marker.
void ExpectReadable(const std::vector<LabelRequest>& requests, const PlacedLabel* placed,
                    const PixelBox& bounds)
{
    for (size_t i = 0; i < requests.size(); i++) {
        const LabelRequest& r = requests[i];
        const PlacedLabel& p = placed[i];
        ASSERT_TRUE(p.placed) << "label " << i;
        EXPECT_EQ(p.box.right - p.box.left, r.width);
        EXPECT_EQ(p.box.bottom - p.box.top, r.height);
        EXPECT_TRUE(BoxInside(&p.box, &bounds)) << "label " << i;
        ScreenMarker own = {r.x, r.y, r.markerHalf};
        EXPECT_FALSE(BoxCoversMarker(&p.box, &own)) << "label " << i;
        double distance = DistanceToBox(r.x, r.y, p.box);
        EXPECT_LE(distance, FarthestReach(r)) << "label " << i;
        if (p.leader) {
            EXPECT_NEAR(fmax(fabs(p.fromX - r.x), fabs(p.fromY - r.y)), r.markerHalf, 1e-9);
            EXPECT_NEAR(DistanceToBox(p.toX, p.toY, p.box), 0.0, 1e-9);
        } else {
            // Beside the marker: within the first ring's gap of its edge.
            EXPECT_LE(distance, (r.markerHalf + kLabelFirstGap + 1.0) * sqrt(2.0)) << i;
        }
        PixelBox grown = GrowBox(&p.box, 1);
        for (size_t j = i + 1; j < requests.size(); j++) {
            EXPECT_FALSE(BoxesOverlap(&grown, &placed[j].box)) << i << " and " << j;
        }
    }
}

std::vector<ScreenMarker> MarkersOf(const std::vector<LabelRequest>& requests)
{
    std::vector<ScreenMarker> markers;
    for (const LabelRequest& r : requests) {
        markers.push_back(ScreenMarker{r.x, r.y, r.markerHalf});
    }
    return markers;
}

struct ClusterCase {
    const char* name;
    std::vector<LabelRequest> requests;
};

void PrintTo(const ClusterCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClusterTest : public ::testing::TestWithParam<ClusterCase> {};

// Points closer than a label, even on one spot: every label placed, none on
// another, none over a marker of the group.
TEST_P(ClusterTest, EveryLabelIsPlacedApartAndClearOfTheMarkers)
{
    const std::vector<LabelRequest>& requests = GetParam().requests;
    std::vector<ScreenMarker> markers = MarkersOf(requests);
    std::vector<PlacedLabel> placed(requests.size());
    PlaceLabels(requests.data(), (int)requests.size(), markers.data(), (int)markers.size(),
                &kWindow, placed.data());
    ExpectReadable(requests, placed.data(), kWindow);
    for (const PlacedLabel& p : placed) {
        EXPECT_EQ(p.coveredMarkers, 0);
        for (const ScreenMarker& m : markers) {
            EXPECT_FALSE(BoxCoversMarker(&p.box, &m));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ClusterTest,
    ::testing::Values(
        // Three stops 10.8 world units apart at the start view: 1.2 pixels.
        ClusterCase{"StopsAPixelApart",
                    {Request(320.0, 240.0), Request(321.2, 240.0), Request(322.4, 240.0)}},
        ClusterCase{"StopsAPixelApartDiagonally",
                    {Request(300.0, 200.0), Request(300.85, 200.85), Request(301.7, 201.7)}},
        // Five nearest packages on one spot.
        ClusterCase{"FiveOnOneSpot",
                    {Request(200.0, 200.0), Request(200.0, 200.0), Request(200.0, 200.0),
                     Request(200.0, 200.0), Request(200.0, 200.0)}},
        // In a window's corner: only one quarter of the places is inside.
        ClusterCase{"FiveInTheCorner",
                    {Request(636.0, 4.0), Request(637.0, 5.0), Request(638.0, 4.0),
                     Request(636.0, 6.0), Request(635.0, 3.0)}},
        // The player's markers, 9 pixels across at the least.
        ClusterCase{"PlayersMarkers",
                    {Request(100.0, 100.0, 4.5), Request(104.0, 101.0, 4.5),
                     Request(99.0, 106.0, 4.5)}}),
    [](const ::testing::TestParamInfo<ClusterCase>& info) { return info.param.name; });

// With room around it, the first label stands where the numbers always
// stood: right of its marker and above it, with no leader.
TEST(PlaceLabelsTest, AFreeLabelStandsRightAndAboveItsMarker)
{
    LabelRequest request = Request(100.5, 200.5, 3.0);
    PlacedLabel placed;
    PlaceLabels(&request, 1, NULL, 0, &kWindow, &placed);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(placed.box.left, 106);   // 100.5 + 3 + 2, up to the pixel
    EXPECT_EQ(placed.box.bottom, 195);  // 200.5 - 3 - 2, down to the pixel
    EXPECT_EQ(placed.leader, 0);
}

struct EdgeCase {
    const char* name;
    double x, y;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// A point at the window's edge or corner keeps its label inside, beside it.
TEST_P(EdgeTest, ALabelNearTheWindowsEdgeStaysInside)
{
    std::vector<LabelRequest> requests = {Request(GetParam().x, GetParam().y)};
    PlacedLabel placed;
    PlaceLabels(requests.data(), 1, NULL, 0, &kWindow, &placed);
    ExpectReadable(requests, &placed, kWindow);
    EXPECT_EQ(placed.leader, 0);
}

INSTANTIATE_TEST_SUITE_P(Places, EdgeTest,
                         ::testing::Values(EdgeCase{"Right", 638.0, 240.0},
                                           EdgeCase{"Top", 320.0, 1.0},
                                           EdgeCase{"TopRight", 639.5, 0.5},
                                           EdgeCase{"BottomLeft", 0.5, 479.5},
                                           EdgeCase{"Left", 0.0, 240.0}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return info.param.name;
                         });

// Markers all around the point but on its left: the label goes there.
TEST(PlaceLabelsTest, OtherMarkersAreLeftUncoveredWhereThereIsRoom)
{
    LabelRequest request = Request(300.0, 240.0);
    std::vector<ScreenMarker> markers;
    for (double x = 303.0; x < 360.0; x += 6.0) {
        for (double y = 180.0; y < 300.0; y += 6.0) {
            markers.push_back(ScreenMarker{x, y, kStartMarkerHalf});
        }
    }
    for (double x = 250.0; x < 300.0; x += 6.0) {
        markers.push_back(ScreenMarker{x, 200.0, kStartMarkerHalf});  // above, on the left
        markers.push_back(ScreenMarker{x, 280.0, kStartMarkerHalf});  // below, on the left
    }
    PlacedLabel placed;
    PlaceLabels(&request, 1, markers.data(), (int)markers.size(), &kWindow, &placed);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(placed.coveredMarkers, 0);
    EXPECT_LE(placed.box.right, 300);
    for (const ScreenMarker& m : markers) {
        EXPECT_FALSE(BoxCoversMarker(&placed.box, &m));
    }
}

// Markers everywhere near: the label still goes near its point, over as
// few of them as any place would be.
TEST(PlaceLabelsTest, WhereEveryPlaceCoversMarkersTheFewestAreCovered)
{
    LabelRequest request = Request(320.0, 240.0);
    std::vector<ScreenMarker> markers;
    for (double x = 150.0; x < 500.0; x += 5.0) {
        for (double y = 80.0; y < 400.0; y += 5.0) {
            if (fabs(x - 320.0) > 4.0 || fabs(y - 240.0) > 4.0) {
                markers.push_back(ScreenMarker{x, y, 1.0});
            }
        }
    }
    // A gap in the field right of the point, two rings out: the label
    // goes there with a leader.
    std::vector<ScreenMarker> withGap;
    for (const ScreenMarker& m : markers) {
        if (!(m.x > 342.0 && m.x < 362.0 && m.y > 232.0 && m.y < 248.0)) {
            withGap.push_back(m);
        }
    }
    PlacedLabel crowded;
    PlaceLabels(&request, 1, markers.data(), (int)markers.size(), &kWindow, &crowded);
    ASSERT_TRUE(crowded.placed);
    EXPECT_GT(crowded.coveredMarkers, 0);
    EXPECT_LE(crowded.coveredMarkers, 16);  // a 18-pixel box holds at most 4 x 4
    PlacedLabel gap;
    PlaceLabels(&request, 1, withGap.data(), (int)withGap.size(), &kWindow, &gap);
    ASSERT_TRUE(gap.placed);
    EXPECT_EQ(gap.coveredMarkers, 0);
    EXPECT_EQ(gap.leader, 1);
    ExpectReadable({request}, &gap, kWindow);
}

// Unplaceable requests are told, not drawn somewhere; the others still go.
TEST(PlaceLabelsTest, ALabelWithNoPlaceIsToldAndTheOthersStillGo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<LabelRequest> requests = {
        Request(nan, 100.0),
        Request(100.0, 100.0),
        LabelRequest{200.0, 200.0, 2.0, 0, 18},     // no size
        LabelRequest{300.0, 300.0, 2.0, 700, 18},  // wider than the window
        Request(5000.0, 100.0),                   // far off the window
        Request(101.0, 100.0),
    };
    std::vector<PlacedLabel> placed(requests.size());
    PlaceLabels(requests.data(), (int)requests.size(), NULL, 0, &kWindow, placed.data());
    const int expected[] = {0, 1, 0, 0, 0, 1};
    for (size_t i = 0; i < requests.size(); i++) {
        EXPECT_EQ(placed[i].placed, expected[i]) << i;
    }
    EXPECT_FALSE(BoxesOverlap(&placed[1].box, &placed[5].box));
}

// Random groups of three and five among a thousand markers.
TEST(PlaceLabelsTest, RandomGroupsAmongAThousandMarkersStayReadable)
{
    std::mt19937 random(26);
    std::uniform_real_distribution<double> anywhere(0.0, 1.0);
    std::normal_distribution<double> near(0.0, 6.0);
    for (int round = 0; round < 200; round++) {
        std::vector<ScreenMarker> markers;
        for (int i = 0; i < 1000; i++) {
            markers.push_back(ScreenMarker{anywhere(random) * 640.0, anywhere(random) * 480.0,
                                           kStartMarkerHalf});
        }
        double cx = 20.0 + anywhere(random) * 600.0;
        double cy = 20.0 + anywhere(random) * 440.0;
        std::vector<LabelRequest> requests;
        for (int i = 0; i < (round % 2 == 0 ? 3 : 5); i++) {
            double x = fmin(fmax(cx + near(random), 0.0), 639.0);
            double y = fmin(fmax(cy + near(random), 0.0), 479.0);
            requests.push_back(Request(x, y));
            markers.push_back(ScreenMarker{x, y, kStartMarkerHalf});
        }
        std::vector<PlacedLabel> placed(requests.size());
        PlaceLabels(requests.data(), (int)requests.size(), markers.data(), (int)markers.size(),
                    &kWindow, placed.data());
        SCOPED_TRACE(round);
        ExpectReadable(requests, placed.data(), kWindow);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
