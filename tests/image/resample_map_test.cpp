// Resampling a calibrated picture into the map: which map pixels it covers,
// where its marks land, what fills the rest, and the filters' quality
// against references known by construction: a fine checkerboard shrunk
// must come out as its flat average (no aliasing), a sharp edge enlarged
// must ramp smoothly (no blocks), a picture at the map's own size must come
// out unchanged.
#include "image/resample_map.h"

#include <math.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/image/picture_files.h"

namespace {

struct CoverageCase {
    const char* name;
    int width, height;
    WorldRect world;
    int side;
    MapCoverage expected;
};

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, CoversTheMapPixelsWhoseCentresLieOnThePicture)
{
    const CoverageCase& c = GetParam();
    MapCalibration calibration;
    ASSERT_EQ(CalibrateFromWorld(&c.world, c.width, c.height, &calibration), kCalibrated);
    MapCoverage got = CoveredMapPixels(&calibration, c.width, c.height, c.side);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CoverageTest,
    ::testing::Values(
        CoverageCase{"whole_map", 1000, 1000, {-2048, -2048, 2048, 2048}, 2048, {0, 0, 2048, 2048}},
        CoverageCase{"beyond_the_map", 1000, 1000, {-3000, -3000, 3000, 3000}, 4096,
                     {0, 0, 4096, 4096}},
        // The upper right quarter: right half of the columns, top half of the rows.
        CoverageCase{"upper_right", 500, 500, {0, 0, 2048, 2048}, 2048, {1024, 0, 2048, 1024}},
        CoverageCase{"lower_left", 500, 500, {-2048, -2048, 0, 0}, 4096, {0, 2048, 2048, 4096}},
        // At 2 world units a pixel, column 0's centre is x -2047: a picture
        // that ends at -2047 leaves it out, one that ends just after takes it.
        CoverageCase{"up_to_a_centre", 10, 10, {-2050, 0, -2047, 100}, 2048, {0, 974, 0, 1024}},
        CoverageCase{"past_a_centre", 10, 10, {-2050, 0, -2046.9, 100}, 2048, {0, 974, 1, 1024}},
        CoverageCase{"from_a_centre", 10, 10, {-2047, 0, -2040, 100}, 2048, {0, 974, 4, 1024}}),
    [](const ::testing::TestParamInfo<CoverageCase>& info) { return std::string(info.param.name); });

TEST(MapPixelCentreTest, NamesTheWorldAtEachPixelsCentre)
{
    double x, y;
    MapPixelCentre(2048, 0, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, -2047.0);
    EXPECT_DOUBLE_EQ(y, 2047.0);
    MapPixelCentre(4096, 4095, 4095, &x, &y);
    EXPECT_DOUBLE_EQ(x, 2047.5);
    EXPECT_DOUBLE_EQ(y, -2047.5);
    MapPixelCentre(4096, 2048, 2047, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
}

PicturePixels View(TestPicture& picture)
{
    return PicturePixels{picture.width, picture.height, picture.rgb.data()};
}

std::vector<uint8_t> Resample(TestPicture& picture, const MapCalibration& calibration, int side)
{
    std::vector<uint8_t> rows((size_t)side * side * 3, 0);
    PicturePixels pixels = View(picture);
    EXPECT_EQ(ResampleIntoMap(&pixels, &calibration, side, rows.data()), 1);
    return rows;
}

Rgb MapPixel(const std::vector<uint8_t>& rows, int side, int column, int row)
{
    const uint8_t* p = &rows[((size_t)row * side + column) * 3];
    return {p[0], p[1], p[2]};
}

TEST(ResampleMapTest, APictureOfTheMapsOwnSizeComesOutUnchanged)
{
    TestPicture picture = MakePicture(256, 256, Rgb{0, 0, 0});
    for (size_t i = 0; i < picture.rgb.size(); i++) {
        picture.rgb[i] = (uint8_t)((i * 37) ^ (i >> 7));
    }
    MapCalibration calibration;
    ASSERT_EQ(CalibrateSquare(256, 256, &calibration), kCalibrated);
    EXPECT_EQ(Resample(picture, calibration, 256), picture.rgb);
}

TEST(ResampleMapTest, TheWorldThePictureDoesNotShowIsNeutralAndItsEdgeIsNotDarkened)
{
    TestPicture picture = MakePicture(300, 100, Rgb{255, 255, 255});
    WorldRect world = {-1000, -500, 1000, 700};
    MapCalibration calibration;
    ASSERT_EQ(CalibrateFromWorld(&world, 300, 100, &calibration), kCalibrated);
    const int side = 512;
    std::vector<uint8_t> rows = Resample(picture, calibration, side);
    MapCoverage covered = CoveredMapPixels(&calibration, 300, 100, side);
    int inside = 0;
    for (int row = 0; row < side; row++) {
        for (int column = 0; column < side; column++) {
            Rgb p = MapPixel(rows, side, column, row);
            bool in = column >= covered.left && column < covered.right && row >= covered.top &&
                      row < covered.bottom;
            inside += in;
            Rgb want = in ? Rgb{255, 255, 255}
                          : Rgb{kNeutralMapColor[0], kNeutralMapColor[1], kNeutralMapColor[2]};
            ASSERT_TRUE(p.r == want.r && p.g == want.g && p.b == want.b)
                << "map pixel " << column << "," << row << " is " << (int)p.r << " " << (int)p.g
                << " " << (int)p.b;
        }
    }
    // 2000 x 1200 world units at 8 units a pixel.
    EXPECT_EQ(inside, 250 * 150);
}

// Small marks of distinct colours at known picture pixels of a picture with
// a margin; each must land where the calibration says, within one map pixel.
struct Mark {
    int x, y;  // the mark's top-left picture pixel; marks are 4 x 4
    Rgb color;
};

TEST(ResampleMapTest, MarksLandAtTheirWorldPositionsWithinOneMapPixel)
{
    const Mark marks[] = {{40, 30, {255, 0, 0}},
                          {500, 30, {0, 200, 0}},
                          {40, 330, {0, 0, 255}},
                          {500, 330, {255, 255, 0}},
                          {271, 181, {255, 0, 255}}};
    TestPicture picture = MakePicture(560, 380, Rgb{128, 128, 128});
    for (const Mark& m : marks) {
        FillRect(&picture, m.x, m.y, 4, 4, m.color);
    }
    // Shrunk on x, enlarged on y: each axis its own scale.
    MapReference refs[2] = {{40, 30, -1900, 1700}, {504, 334, 1900, -1700}};
    MapCalibration calibration;
    ASSERT_EQ(CalibrateFromReferences(refs, 560, 380, &calibration), kCalibrated);
    const int side = 512;
    std::vector<uint8_t> rows = Resample(picture, calibration, side);
    for (const Mark& m : marks) {
        double worldX, worldY;
        PictureToWorld(&calibration, m.x + 2.0, m.y + 2.0, &worldX, &worldY);
        double wantColumn = (worldX + 2048) * side / 4096.0 - 0.5;
        double wantRow = (2048 - worldY) * side / 4096.0 - 0.5;
        // The centre of the pixels that took on the mark's colour.
        double sumX = 0, sumY = 0, weight = 0;
        for (int row = 0; row < side; row++) {
            for (int column = 0; column < side; column++) {
                Rgb p = MapPixel(rows, side, column, row);
                int distance = abs(p.r - m.color.r) + abs(p.g - m.color.g) + abs(p.b - m.color.b);
                if (distance < 120) {
                    sumX += column;
                    sumY += row;
                    weight += 1;
                }
            }
        }
        ASSERT_GT(weight, 0) << "mark at " << m.x << "," << m.y << " is nowhere";
        EXPECT_NEAR(sumX / weight, wantColumn, 1.0) << "mark at " << m.x << "," << m.y;
        EXPECT_NEAR(sumY / weight, wantRow, 1.0) << "mark at " << m.x << "," << m.y;
    }
}

// A one-pixel checkerboard shrunk four times: every map pixel averages 16
// picture pixels, half black and half white, so the map is flat at the
// sRGB value of half the light (188). A filter that aliased would leave
// black and white, or beats between them.
TEST(ResampleMapTest, AFineCheckerboardShrinksToItsFlatAverage)
{
    TestPicture picture = MakePicture(1024, 1024, Rgb{0, 0, 0});
    for (int y = 0; y < 1024; y++) {
        for (int x = (y & 1); x < 1024; x += 2) {
            FillRect(&picture, x, y, 1, 1, Rgb{255, 255, 255});
        }
    }
    MapCalibration calibration;
    ASSERT_EQ(CalibrateSquare(1024, 1024, &calibration), kCalibrated);
    const int side = 256;
    std::vector<uint8_t> rows = Resample(picture, calibration, side);
    // The outermost map pixels reach past the picture's edge, where the
    // edge's pixels are repeated, which upsets the even share a little.
    for (int border = 0; border <= 1; border++) {
        int low = 255, high = 0;
        for (int row = 0; row < side; row++) {
            for (int column = 0; column < side; column++) {
                bool atEdge = row == 0 || column == 0 || row == side - 1 || column == side - 1;
                if (atEdge == (border == 1)) {
                    low = std::min(low, (int)MapPixel(rows, side, column, row).g);
                    high = std::max(high, (int)MapPixel(rows, side, column, row).g);
                }
            }
        }
        EXPECT_GE(low, border ? 184 : 187) << (border ? "edge" : "inside");
        EXPECT_LE(high, border ? 191 : 189) << (border ? "edge" : "inside");
    }
}

// A sharp black to white edge enlarged sixteen times ramps through many
// levels without steps back; nearest neighbour or a box would jump in one.
TEST(ResampleMapTest, AnEdgeEnlargedRampsSmoothly)
{
    TestPicture picture = MakePicture(16, 16, Rgb{0, 0, 0});
    FillRect(&picture, 8, 0, 8, 16, Rgb{255, 255, 255});
    // 16 world units a picture pixel, 1 a map pixel: map columns 1920 to
    // 2175 show the picture, the edge at column 2048.
    WorldRect world = {-128, -128, 128, 128};
    MapCalibration calibration;
    ASSERT_EQ(CalibrateFromWorld(&world, 16, 16, &calibration), kCalibrated);
    const int side = 4096;
    std::vector<uint8_t> rows = Resample(picture, calibration, side);
    int levels = 0;
    int previous = -1;
    for (int column = 1920; column < 2176; column++) {
        int v = MapPixel(rows, side, column, 2048).r;
        EXPECT_GE(v, previous) << "column " << column;
        if (v > 0 && v < 255 && v != previous) {
            levels++;
        }
        previous = v;
    }
    EXPECT_GE(levels, 12);
    EXPECT_EQ(MapPixel(rows, side, 1920, 2048).r, 0);
    EXPECT_EQ(MapPixel(rows, side, 2175, 2048).r, 255);
}

}  // namespace
