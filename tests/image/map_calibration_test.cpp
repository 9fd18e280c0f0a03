// The calibration of an imported map picture, as tables: world rectangles
// and reference points with the picture positions and world positions they
// must map between, both ways; the refusals; the map's size.
#include "image/map_calibration.h"

#include <math.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture point and the world position it must show.
struct Correspondence {
    // Picture coordinates are pixels with y down, and world coordinates have y up: square_corners
    // puts picture y 0 at world y 2048.
    double pictureX, pictureY, worldX, worldY;
};

// How a case calibrates: "square", "world" or "ref".
struct CalibrationCase {
    // world is read only when how is "world", and references only when how is "ref".
    const char* name;
    const char* how;
    int width, height;
    WorldRect world;
    MapReference references[2];
    CalibrationResult expected;
    std::vector<Correspondence> points;  // checked when calibrated
};

// The calibration starts zeroed, and any how other than "square" or "world" goes to the
// references.
MapCalibration Calibrate(const CalibrationCase& c, CalibrationResult* result)
{
    MapCalibration calibration = {0, 0, 0, 0};
    std::string how = c.how;
    if (how == "square") {
        *result = CalibrateSquare(c.width, c.height, &calibration);
    } else if (how == "world") {
        *result = CalibrateFromWorld(&c.world, c.width, c.height, &calibration);
    } else {
        *result = CalibrateFromReferences(c.references, c.width, c.height, &calibration);
    }
    return calibration;
}

class CalibrationTest : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P(CalibrationTest, MapsPicturePointsToTheWorldAndBack)
{
    const CalibrationCase& c = GetParam();
    CalibrationResult result;
    MapCalibration calibration = Calibrate(c, &result);
    // ASSERT stops the test on an unexpected result; refusal cases list no points, so only their
    // result is checked.
    ASSERT_EQ(result, c.expected) << CalibrationMessage(result);
    // Each point is checked both ways to within 1e-9, so the two functions must be exact inverses
    // of each other.
    for (const Correspondence& p : c.points) {
        double worldX, worldY;
        PictureToWorld(&calibration, p.pictureX, p.pictureY, &worldX, &worldY);
        EXPECT_NEAR(worldX, p.worldX, 1e-9) << "picture " << p.pictureX << "," << p.pictureY;
        EXPECT_NEAR(worldY, p.worldY, 1e-9) << "picture " << p.pictureX << "," << p.pictureY;
        double pictureX, pictureY;
        WorldToPicture(&calibration, p.worldX, p.worldY, &pictureX, &pictureY);
        EXPECT_NEAR(pictureX, p.pictureX, 1e-9) << "world " << p.worldX << "," << p.worldY;
        EXPECT_NEAR(pictureY, p.pictureY, 1e-9) << "world " << p.worldX << "," << p.worldY;
    }
}

// These fill the fields that the chosen calibration ignores.
const WorldRect kNoWorld = {0, 0, 0, 0};
const MapReference kNoRefs[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};

// Square, World and Refs each build a case for one kind of calibration, filling the rest from
// kNoWorld and kNoRefs.
CalibrationCase Square(const char* name, int w, int h, CalibrationResult expected,
                       std::vector<Correspondence> points = {})
{
    return {name, "square", w, h, kNoWorld, {kNoRefs[0], kNoRefs[1]}, expected, points};
}

CalibrationCase World(const char* name, int w, int h, WorldRect world, CalibrationResult expected,
                      std::vector<Correspondence> points = {})
{
    return {name, "world", w, h, world, {kNoRefs[0], kNoRefs[1]}, expected, points};
}

CalibrationCase Refs(const char* name, int w, int h, MapReference a, MapReference b,
                     CalibrationResult expected, std::vector<Correspondence> points = {})
{
    return {name, "ref", w, h, kNoWorld, {a, b}, expected, points};
}

// Square 1024 gives 4096 / 1024 = 4 world units per pixel, so picture 0.5 is world -2048 + 2 =
// -2046. 64 pixels give 64 units per pixel and pass; 32 give 128 and are refused.
// world_margin_shown has 1 unit per pixel, so -2048 lies 152 pixels in from -2200. ref_diagonal
// has 4000 / 2800 units per pixel on x and 3000 / 1800 on y, with world y falling as picture y
// grows. ref_misses_map's picture covers world x 5000 to 5500. world_touching_only shares only the
// edge x = 2048 and still misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationTest,
    ::testing::Values(
        // A square picture shows exactly -2048 to +2048: its corners are the
        // world's, its top edge is world y +2048, and a pixel's centre lies
        // half a pixel in.
        Square("square_corners", 1024, 1024, kCalibrated,
               {{0, 0, -2048, 2048},
                {1024, 1024, 2048, -2048},
                {512, 512, 0, 0},
                {0.5, 0.5, -2046, 2046},
                {1023.5, 0.5, 2046, 2046}}),
        Square("square_not_square", 1024, 1000, kCalibrationNotSquare),
        Square("square_too_coarse", 32, 32, kCalibrationScaleOutOfRange),
        Square("square_coarsest", 64, 64, kCalibrated, {{1, 1, -1984, 1984}}),
        // --world: the whole picture's edges, y up in the world.
        World("world_wide_picture", 2000, 1000, {-3000, -1000, 5000, 3000}, kCalibrated,
              {{0, 0, -3000, 3000},
               {2000, 1000, 5000, -1000},
               {1000, 500, 1000, 1000},
               {0.5, 999.5, -2998, -998}}),
        World("world_margin_shown", 4400, 4400, {-2200, -2200, 2200, 2200}, kCalibrated,
              {{152, 152, -2048, 2048}, {4248, 4248, 2048, -2048}}),
        World("world_separate_scales", 1000, 2000, {-2048, -2048, 2048, 2048}, kCalibrated,
              {{1000, 0, 2048, 2048}, {0, 2000, -2048, -2048}, {250, 500, -1024, 1024}}),
        World("world_left_not_below_right", 100, 100, {10, 0, 10, 100}, kCalibrationEmptyWorld),
        World("world_top_below_bottom", 100, 100, {0, 100, 100, 0}, kCalibrationEmptyWorld),
        World("world_nan", 100, 100, {NAN, 0, 100, 100}, kCalibrationEmptyWorld),
        World("world_elsewhere", 100, 100, {3000, 3000, 4000, 4000}, kCalibrationMissesMap),
        World("world_touching_only", 100, 100, {2048, 0, 3000, 100}, kCalibrationMissesMap),
        World("world_too_fine", 8192, 8192, {0, 0, 100, 100}, kCalibrationScaleOutOfRange),
        // --ref: two points fix the scale and offset of each axis.
        Refs("ref_diagonal", 3000, 2000, {100, 100, -2000, 1500}, {2900, 1900, 2000, -1500},
             kCalibrated,
             {{100, 100, -2000, 1500},
              {2900, 1900, 2000, -1500},
              {1500, 1000, 0, 0},
              {0, 0, -2000 - 100 * 4000.0 / 2800, 1500 + 100 * 3000.0 / 1800}}),
        Refs("ref_fractional_and_reversed_order", 500, 500, {400.5, 50.25, 1000, 1000},
             {100.5, 450.25, -500, -1000}, kCalibrated,
             {{250.5, 250.25, 250, 0}, {100.5, 50.25, -500, 1000}}),
        Refs("ref_same_picture_x", 500, 500, {100, 100, 0, 0}, {100.5, 300, 500, -500},
             kCalibrationSamePictureX),
        Refs("ref_same_picture_y", 500, 500, {100, 100, 0, 0}, {300, 100.9, 500, -500},
             kCalibrationSamePictureY),
        Refs("ref_same_world_x", 500, 500, {100, 100, 0, 0}, {300, 300, 0, -500},
             kCalibrationSameWorldX),
        Refs("ref_same_world_y", 500, 500, {100, 100, 0, 0}, {300, 300, 500, 0},
             kCalibrationSameWorldY),
        Refs("ref_mirrored_x", 500, 500, {100, 100, 500, 500}, {300, 300, 0, 0},
             kCalibrationMirroredX),
        Refs("ref_upside_down", 500, 500, {100, 100, 0, 0}, {300, 300, 500, 500},
             kCalibrationMirroredY),
        Refs("ref_scale_too_large", 500, 500, {0, 0, -2048, 2048}, {10, 10, 2048, -2048},
             kCalibrationScaleOutOfRange),
        Refs("ref_misses_map", 500, 500, {0, 0, 5000, 5000}, {100, 100, 5100, 4900},
             kCalibrationMissesMap)),
    [](const ::testing::TestParamInfo<CalibrationCase>& info) { return std::string(info.param.name); });

// What can be told before the picture is read is told by the checks alone,
// the same as by the calibration.
TEST(CalibrationChecksTest, TellWhatNeedsNoPicture)
{
    // Fields are left, bottom, right, top, as world_wide_picture maps its corners. Here left and
    // right are both 5, so the rectangle is empty even though its height is 5.
    WorldRect empty = {5, 5, 5, 10};
    EXPECT_EQ(CheckWorldRect(&empty), kCalibrationEmptyWorld);
    WorldRect fine = {-1, -1, 1, 1};
    EXPECT_EQ(CheckWorldRect(&fine), kCalibrated);
    // Picture x 10 and 10.5 are too close to fix an x scale, the same refusal as
    // ref_same_picture_x.
    MapReference close[2] = {{10, 10, 0, 0}, {10.5, 200, 100, -100}};
    EXPECT_EQ(CheckReferences(close), kCalibrationSamePictureX);
    MapReference apart[2] = {{10, 10, 0, 0}, {200, 200, 100, -100}};
    EXPECT_EQ(CheckReferences(apart), kCalibrated);
}

struct SideCase {
    const char* name;
    int width, height;
    WorldRect world;
    int expected;
};

class MapSideTest : public ::testing::TestWithParam<SideCase> {};

// The world rectangle sets the pixels per world unit on each axis; the side is large once either
// axis reaches 3000 pixels across the 4096-unit world.
TEST_P(MapSideTest, IsLargeForAPictureOf3000PixelsAcrossTheWorld)
{
    const SideCase& c = GetParam();
    MapCalibration calibration;
    // ChooseMapSide is reached only with a calibration that succeeded.
    ASSERT_EQ(CalibrateFromWorld(&c.world, c.width, c.height, &calibration), kCalibrated);
    EXPECT_EQ(ChooseMapSide(&calibration), c.expected);
}

// exactly_3000 and just_below place the boundary: 3000 pixels across the world is large, 2999 is
// small. wide_margin's 4000 pixels over 8192 units make only 2000 across the world.
INSTANTIATE_TEST_SUITE_P(
    Pictures, MapSideTest,
    ::testing::Values(
        SideCase{"exactly_3000", 3000, 3000, {-2048, -2048, 2048, 2048}, kLargeMapSide},
        SideCase{"just_below", 2999, 2999, {-2048, -2048, 2048, 2048}, kSmallMapSide},
        SideCase{"small", 1024, 1024, {-2048, -2048, 2048, 2048}, kSmallMapSide},
        // Half the world in 1500 pixels is 3000 pixels across all of it.
        SideCase{"half_world", 1500, 1500, {0, 0, 2048, 2048}, kLargeMapSide},
        // The finer axis counts: 3000 across on y, 1000 on x.
        SideCase{"finer_y", 1000, 3000, {-2048, -2048, 2048, 2048}, kLargeMapSide},
        // A picture that shows more than the world spreads its pixels thinner.
        SideCase{"wide_margin", 4000, 4000, {-4096, -4096, 4096, 4096}, kSmallMapSide}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// The loop takes the refusals to be numbered consecutively from kCalibrationNotSquare to
// kCalibrationMissesMap. Each refusal needs a message of more than 30 characters that differs from
// the success message.
TEST(CalibrationMessageTest, EveryRefusalIsSaidInWords)
{
    for (int r = kCalibrationNotSquare; r <= kCalibrationMissesMap; r++) {
        std::string text = CalibrationMessage((CalibrationResult)r);
        EXPECT_GT(text.size(), 30u) << r;
        EXPECT_NE(text, CalibrationMessage(kCalibrated)) << r;
    }
    // The not-square message must point to both --world and --ref.
    EXPECT_NE(std::string(CalibrationMessage(kCalibrationNotSquare)).find("--world"),
              std::string::npos);
    EXPECT_NE(std::string(CalibrationMessage(kCalibrationNotSquare)).find("--ref"),
              std::string::npos);
}

}  // namespace
