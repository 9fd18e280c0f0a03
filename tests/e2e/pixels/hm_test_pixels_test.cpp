// The end-to-end checks' picture tool: what it counts decides whether a
// check passes, so a count that is off would let a check pass unseen.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"

namespace {

// Each channel is written to the picture as one byte by WritePpm.
struct Rgb {
    int r, g, b;
};

// A picture of width x height in one colour, with some pixels set apart.
struct Painting {
    int width;
    int height;
    Rgb fill;
    // Each spot is ((x, y), colour). WritePpm indexes the pixel from these without a bounds check,
    // so spots must lie inside width x height. A later spot on the same pixel overwrites an
    // earlier one.
    std::vector<std::pair<std::pair<int, int>, Rgb>> spots;
};

// Builds a binary PPM (P6, maxval 255) with rows top to bottom and three bytes per pixel. It
// paints the fill first and the spots over it, then writes the picture into dir and returns its
// path.
std::string WritePpm(const TempDir& dir, const std::string& name, const Painting& painting)
{
    std::vector<unsigned char> rgb((size_t)painting.width * painting.height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = (unsigned char)painting.fill.r;
        rgb[i + 1] = (unsigned char)painting.fill.g;
        rgb[i + 2] = (unsigned char)painting.fill.b;
    }
    for (const auto& spot : painting.spots) {
        // Row-major offset: for a spot at x=2, y=1 in a picture 4 wide, the offset is (1*4+2)*3 =
        // 18.
        size_t i = ((size_t)spot.first.second * painting.width + spot.first.first) * 3;
        rgb[i] = (unsigned char)spot.second.r;
        rgb[i + 1] = (unsigned char)spot.second.g;
        rgb[i + 2] = (unsigned char)spot.second.b;
    }
    std::string path = dir.File(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::fprintf(file, "P6\n%d %d\n255\n", painting.width, painting.height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
    return path;
}

ToolResult Pixels(const std::vector<std::string>& args)
{
    return RunProgram(HM_TEST_PIXELS, args);
}

struct CountCase {
    const char* name;
    std::vector<std::string> command;  // FILE stands for the painted picture
    Painting painting;
    // The expected exit status of the tool. The expected standard output is compared whole,
    // trailing newline included.
    int status;
    std::string out;
};

// Named in the test list by its name, not by its bytes.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class PixelsCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(PixelsCountTest, CountsWhatTheChecksAskFor)
{
    const CountCase& c = GetParam();
    TempDir dir;
    std::string path = WritePpm(dir, "picture.ppm", c.painting);
    std::vector<std::string> args;
    for (const std::string& arg : c.command) {
        // Only an argument that is exactly "FILE" is swapped for the written picture's path.
        args.push_back(arg == "FILE" ? path : arg);
    }
    ToolResult result = Pixels(args);
    // Streams the tool's stderr so that a failing status shows why.
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
}

// 128 is below the red threshold of 217 and above 38, so grey never counts as marker red.
const Rgb kGrey = {128, 128, 128};

// The red cases show that both limits are inclusive. Of the five spots, only (0,0) at 217,38,38
// and (0,1) count; red 216, green 39 and blue 39 each fall out. A 10x10 region at +1+1 on a 3x3
// picture keeps 2x2 = 4 pixels. With tolerance 5, the fill 95,155,200 counts, but blue 206 (off by
// 6) does not, giving 2. "first" scans rows before columns, so (2,1) wins over (0,2) and prints as
// "x y".
INSTANTIATE_TEST_SUITE_P(
    Commands, PixelsCountTest,
    testing::Values(
        // Marker red: red above 85 % (217 of 255), green and blue below
        // 15 % (38).
        CountCase{"RedAtItsThresholds", {"red", "FILE"},
                  {4, 2, kGrey,
                   {{{0, 0}, {217, 38, 38}}, {{1, 0}, {216, 0, 0}}, {{2, 0}, {255, 39, 0}},
                    {{3, 0}, {255, 0, 39}}, {{0, 1}, {255, 0, 0}}}},
                  0, "2\n"},
        CountCase{"RedInARegionCutToThePicture", {"red", "FILE", "10x10+1+1"},
                  {3, 3, {255, 0, 0}, {}}, 0, "4\n"},
        CountCase{"ColourWithinItsTolerance", {"colour", "FILE", "3x1+0+0", "100", "150", "200", "5"},
                  {3, 1, {95, 155, 200}, {{{2, 0}, {100, 150, 206}}}}, 0, "2\n"},
        CountCase{"PixelGivesItsChannels", {"pixel", "FILE", "1", "0"},
                  {2, 1, kGrey, {{{1, 0}, {1, 2, 3}}}}, 0, "1 2 3\n"},
        CountCase{"PixelOutsideThePictureFails", {"pixel", "FILE", "2", "0"},
                  {2, 1, kGrey, {}}, 1, ""},
        CountCase{"FirstGoesRowByRow", {"first", "FILE", "3x3+0+0", "255", "0", "0"},
                  {3, 3, kGrey, {{{0, 2}, {255, 0, 0}}, {{2, 1}, {255, 0, 0}}}}, 0, "2 1\n"},
        CountCase{"FirstLooksOnlyInItsRegion", {"first", "FILE", "2x2+0+0", "255", "0", "0"},
                  {3, 3, kGrey, {{{2, 2}, {255, 0, 0}}}}, 1, ""},
        CountCase{"AWrongCommandLineSaysSo", {"red"}, {1, 1, kGrey, {}}, 2, ""},
        CountCase{"AFileThatIsNoPictureFails", {"red", "/dev/null"}, {1, 1, kGrey, {}}, 1, ""}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(PixelsDifferTest, CountsPixelsWithAChannelBeyondTheSteps)
{
    TempDir dir;
    std::string a = WritePpm(dir, "a.ppm", {4, 1, kGrey, {}});
    std::string b = WritePpm(dir, "b.png.ppm", {4, 1, kGrey,
                                                {{{0, 0}, {130, 128, 128}},
                                                 {{1, 0}, {131, 128, 128}},
                                                 {{2, 0}, {128, 128, 125}}}});
    EXPECT_EQ(Pixels({"differ", a, b, "4x1+0+0", "0"}).out, "3\n");
    // The pixel differences are 2, 3 and 3, in one channel each. Step 2 keeps only those above 2,
    // giving 2; step 3 keeps none, so "beyond" means strictly greater.
    EXPECT_EQ(Pixels({"differ", a, b, "4x1+0+0", "2"}).out, "2\n");
    EXPECT_EQ(Pixels({"differ", a, b, "4x1+0+0", "3"}).out, "0\n");
    // The region 2x1+2+0 spans x = 2..3, which holds only the blue-changed pixel.
    EXPECT_EQ(Pixels({"differ", a, b, "2x1+2+0", "0"}).out, "1\n");
}

// A cut keeps its pixels, and a PNG holds what the PPM held.
TEST(PixelsCropTest, ACutPictureHoldsTheRegionsPixels)
{
    TempDir dir;
    // The cut 3x2+2+1 covers x = 2..4 and y = 1..2, so the red spot at (3,2) lands at (1,1) in the
    // cut.
    std::string whole = WritePpm(dir, "whole.ppm", {5, 4, kGrey, {{{3, 2}, {255, 0, 0}}}});
    std::string cut = dir.File("cut.png");
    // This is an ASSERT because every later step reads the cut file.
    ASSERT_EQ(Pixels({"crop", whole, "3x2+2+1", cut}).status, 0);
    EXPECT_EQ(Pixels({"pixel", cut, "1", "1"}).out, "255 0 0\n");
    EXPECT_EQ(Pixels({"pixel", cut, "2", "1"}).out, "128 128 128\n");
    // The cut is 3 wide, so x = 3 lies outside it and the pixel command fails with status 1.
    EXPECT_EQ(Pixels({"pixel", cut, "3", "0"}).status, 1);
    EXPECT_EQ(Pixels({"red", cut}).out, "1\n");
}

}  // namespace
