// hm-package-tool map from end to end: pictures made here, not square and
// with a margin, with small marks of colour at known pixels, imported with
// --ref or --world; the map it writes is read back with the viewer's own
// loader and every mark must lie where the calibration puts it, within one
// map pixel. Also the user's own map (written whole or not at all, found by
// image --which, removed by --reset), and every refusal with its words and
// exit status.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/load_dib_image.h"
#include "tests/image/picture_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"
#include "tests/support/tool_runner.h"

namespace {

const char kTry[] = "Try 'hm-package-tool map --help'.\n";

// Each test runs the tool in a folder of its own with its own
// XDG_DATA_HOME, so that the user's map it makes is the test's.
class MapCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(savedDir_, sizeof savedDir_), nullptr);
        work_ = dir_.File("work");
        ASSERT_EQ(mkdir(work_.c_str(), 0700), 0);
        ASSERT_EQ(chdir(work_.c_str()), 0);
        const char* data = getenv("XDG_DATA_HOME");
        hadData_ = data != NULL;
        savedData_ = data != NULL ? data : "";
        data_ = dir_.File("data");
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
        userMap_ = data_ + "/hm-package-viewer/HMmap.bmp";
    }
    void TearDown() override
    {
        if (hadData_) {
            setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        ASSERT_EQ(chdir(savedDir_), 0);
    }

    ToolResult Map(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {"map"};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir_.File(name);
        EXPECT_TRUE(WritePictureFile(path, bytes));
        return path;
    }

    TempDir dir_;
    std::string work_, data_, userMap_;
    char savedDir_[4096];
    bool hadData_ = false;
    std::string savedData_;
};

struct Mark {
    int x, y;  // the top-left pixel of a 6 x 6 mark
    Rgb color;
};

// A picture of 700 x 460 pixels: a grey margin of 40 around a green world,
// with marks in its corners and one off the middle. Colours are few, so a
// GIF holds them too.
const Mark kMarks[] = {{60, 60, {255, 0, 0}},
                       {634, 60, {0, 0, 255}},
                       {60, 394, {255, 255, 0}},
                       {634, 394, {255, 0, 255}},
                       {301, 212, {0, 255, 255}}};

TestPicture MarkedPicture()
{
    TestPicture picture = MakePicture(700, 460, Rgb{90, 90, 90});
    FillRect(&picture, 40, 40, 620, 380, Rgb{40, 120, 40});
    for (const Mark& m : kMarks) {
        FillRect(&picture, m.x, m.y, 6, 6, m.color);
    }
    return picture;
}

struct EndToEndCase {
    const char* name;
    TestFormat format;
    std::vector<std::string> calibration;
    int side;
    // The calibration's own mapping, to tell where a mark must land.
    double scaleX, offsetX, scaleY, offsetY;
    // Another form of the format than its plain one, when given.
    std::vector<uint8_t> (*encode)(const TestPicture&) = nullptr;
};

class MapEndToEndTest : public MapCommandTest, public ::testing::WithParamInterface<EndToEndCase> {};

// The centre of the map pixels nearest to the mark's colour, in the
// loader's rows (bottom row first), as map column and row from the top.
bool FindMark(const RgbImage* map, Rgb color, double* column, double* row)
{
    double sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < map->height; y++) {
        for (int x = 0; x < map->width; x++) {
            const unsigned char* p = map->data + ((size_t)y * map->width + x) * 3;
            int distance = abs(p[0] - color.r) + abs(p[1] - color.g) + abs(p[2] - color.b);
            if (distance < 100) {
                sumX += x;
                sumY += map->height - 1 - y;
                count++;
            }
        }
    }
    if (count == 0) {
        return false;
    }
    *column = sumX / count;
    *row = sumY / count;
    return true;
}

TEST_P(MapEndToEndTest, MarksLandWhereTheCalibrationPutsThem)
{
    const EndToEndCase& c = GetParam();
    std::string picture = Write(std::string("world.") + TestFormatName(c.format),
                                c.encode != nullptr ? c.encode(MarkedPicture())
                                                    : EncodePicture(MarkedPicture(), c.format));
    std::string out = dir_.File("map.bmp");
    std::vector<std::string> args = c.calibration;
    args.insert(args.end(), {"--out", out, picture});
    ToolResult r = Map(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("map: " + out + "\n"), std::string::npos) << r.out;
    RgbImage* map = LoadDibImage(out.c_str());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, c.side);
    EXPECT_EQ(map->height, c.side);
    for (const Mark& m : kMarks) {
        double worldX = c.scaleX * (m.x + 3.0) + c.offsetX;
        double worldY = c.scaleY * (m.y + 3.0) + c.offsetY;
        double wantColumn = (worldX + 2048) * c.side / 4096.0 - 0.5;
        double wantRow = (2048 - worldY) * c.side / 4096.0 - 0.5;
        double column, row;
        ASSERT_TRUE(FindMark(map, m.color, &column, &row)) << "mark at " << m.x << "," << m.y;
        EXPECT_NEAR(column, wantColumn, 1.0) << "mark at " << m.x << "," << m.y;
        EXPECT_NEAR(row, wantRow, 1.0) << "mark at " << m.x << "," << m.y;
    }
    // The world beyond the picture is the plain grey, bottom left and top right.
    if (c.offsetX > -2040) {
        const unsigned char* corner = map->data;
        EXPECT_EQ(corner[0], 96);
        EXPECT_EQ(corner[1], 100);
        EXPECT_EQ(corner[2], 104);
    }
    FreeRgbImage(map);
}

// The two --ref points are the world's corners in the green area's corners:
// picture (40, 40) is world (-2048, 2048), (660, 420) is (2048, -2048).
const double kRefScaleX = 4096.0 / 620;
const double kRefScaleY = -4096.0 / 380;

INSTANTIATE_TEST_SUITE_P(
    Pictures, MapEndToEndTest,
    ::testing::Values(
        EndToEndCase{"png_ref", kTestPng, {"--ref", "40,40=-2048,2048", "--ref", "660,420=2048,-2048"},
                     2048, kRefScaleX, -2048 - 40 * kRefScaleX, kRefScaleY, 2048 - 40 * kRefScaleY},
        EndToEndCase{"jpeg_ref_large", kTestJpeg,
                     {"--ref=660,420=2048,-2048", "--ref=40,40=-2048,2048", "--size", "4096"},
                     4096, kRefScaleX, -2048 - 40 * kRefScaleX, kRefScaleY, 2048 - 40 * kRefScaleY},
        // The picture in the middle part of the world, margin and all.
        EndToEndCase{"gif_world", kTestGif, {"--world", "-1400,-920,1400,920"}, 2048, 4.0, -1400,
                     -4.0, 920},
        EndToEndCase{"bmp_world", kTestBmp, {"--world=-1750,-1150,1750,1150"}, 2048, 5.0, -1750,
                     -5.0, 1150},
        EndToEndCase{"top_down_bmp_world", kTestBmp, {"--world=-1750,-1150,1750,1150"}, 2048, 5.0,
                     -1750, -5.0, 1150, EncodeTopDownBmp},
        EndToEndCase{"progressive_jpeg_world", kTestJpeg, {"--world", "-1400,-920,1400,920"},
                     2048, 4.0, -1400, -4.0, 920, EncodeProgressiveJpeg},
        EndToEndCase{"cmyk_jpeg_world", kTestJpeg, {"--world", "-1400,-920,1400,920"}, 2048,
                     4.0, -1400, -4.0, 920, EncodeCmykJpeg},
        EndToEndCase{"tga_ref_fractional", kTestTga,
                     {"--ref", "0.5,0.5=-1399,919", "--ref", "699.5,459.5=1397,-917"}, 2048, 4.0,
                     -1401, -4.0, 921}),
    [](const ::testing::TestParamInfo<EndToEndCase>& info) { return std::string(info.param.name); });

TEST_F(MapCommandTest, WithoutOutTheMapBecomesTheUsersOwnAndResetRemovesIt)
{
    std::string picture = Write("square.png", EncodePicture(MakePicture(300, 300, Rgb{200, 10, 10}), kTestPng));
    ToolResult r = Map({picture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "map: " + userMap_ + "\n" +
                         "size: 2048 x 2048 pixels over world -2048 to +2048\n"
                         "picture: " + picture + ", 300 x 300 pixels, showing world x -2048 to "
                         "2048, y -2048 to 2048\n");
    struct stat info;
    ASSERT_EQ(stat(userMap_.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 54 + 2048 * 2048 * 3);
    ASSERT_EQ(stat((data_ + "/hm-package-viewer").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ToolResult which = RunTool({"image", "--which"});
    EXPECT_NE(which.out.find("the viewer's map: " + userMap_ + " (your own)\n"), std::string::npos)
        << which.out << which.err;

    ToolResult reset = Map({"--reset"});
    EXPECT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(reset.out, "removed your map " + userMap_ + ": the viewer shows its own map again\n");
    EXPECT_NE(stat(userMap_.c_str(), &info), 0);
    ToolResult again = Map({"--reset"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "no map of your own to remove (" + userMap_ + ")\n");
    EXPECT_EQ(again.err, "");
}

TEST_F(MapCommandTest, AMapInTheWorkingDirectoryIsNamedAsComingFirst)
{
    ASSERT_TRUE(WritePictureFile(work_ + "/HMmap.bmp", {'B', 'M'}));
    std::string picture = Write("square.png", EncodePicture(MakePicture(64, 64, Rgb{1, 2, 3}), kTestPng));
    ToolResult r = Map({picture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("note: a viewer started in this folder shows HMmap.bmp first"),
              std::string::npos)
        << r.out;
    ToolResult which = RunTool({"image", "--which"});
    EXPECT_NE(which.out.find("the viewer's map: " + work_ + "/HMmap.bmp\n"), std::string::npos)
        << which.out;
}

// A picture that cannot become a map: status 1, the picture's path and the
// reason, and the user's map as it was, byte for byte.
struct FailureCase {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file at all
    std::vector<std::string> options;
    std::string reason;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> ClaimingSize(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = EncodePicture(MakePicture(16, 16, Rgb{0, 0, 0}), kTestPng);
    for (int i = 0; i < 4; i++) {
        png[16 + i] = (uint8_t)(width >> (24 - 8 * i));
        png[20 + i] = (uint8_t)(height >> (24 - 8 * i));
    }
    return png;
}

class MapFailureTest : public MapCommandTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MapFailureTest, SaysWhyAndLeavesTheUsersMapAsItWas)
{
    const FailureCase& c = GetParam();
    std::string before = Write("before.png", EncodePicture(MakePicture(64, 64, Rgb{7, 8, 9}), kTestPng));
    ASSERT_EQ(Map({before}).status, 0);
    std::string mapBefore = ReadWholeFile(userMap_);
    ASSERT_FALSE(mapBefore.empty());

    std::string picture = dir_.File("picture");
    if (!c.bytes.empty()) {
        ASSERT_TRUE(WritePictureFile(picture, c.bytes));
    }
    std::vector<std::string> args = c.options;
    args.push_back(picture);
    ToolResult r = Map(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hm-package-tool: " + picture + ": " + c.reason + "; nothing was written\n");
    EXPECT_EQ(ReadWholeFile(userMap_), mapBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MapFailureTest,
    ::testing::Values(
        FailureCase{"missing", {}, {}, "cannot be opened, or is not a regular file"},
        FailureCase{"not_a_picture", {'s', 'a', 'v', 'e', 'g', 'a', 'm', 'e'}, {},
                    "not a PNG, JPEG, BMP, TGA or GIF picture, or its header is damaged"},
        FailureCase{"cut_short",
                    Cut(EncodePicture(MarkedPicture(), kTestJpeg), 4000),
                    {"--world", "-2048,-2048,2048,2048"},
                    "the picture is cut short: its data ends before its pixels do"},
        FailureCase{"too_large", ClaimingSize(30000, 20000), {"--world", "0,0,100,100"},
                    "the picture is 30000 x 20000 pixels: decoded, it would take more than 1 GiB"},
        FailureCase{"not_square", EncodePicture(MakePicture(300, 200, Rgb{0, 0, 0}), kTestPng), {},
                    "the picture is 300 x 200 pixels, not square, so it cannot be taken to show "
                    "exactly the world's -2048 to +2048; tell what it shows with hm-package-tool "
                    "map --world LEFT,BOTTOM,RIGHT,TOP or with two --ref PX,PY=WX,WY points"},
        FailureCase{"misses_the_map", EncodePicture(MakePicture(300, 200, Rgb{0, 0, 0}), kTestPng),
                    {"--world", "3000,3000,4000,4000"},
                    "the picture would show nothing of the world's -2048 to +2048; check the "
                    "calibration's numbers"},
        FailureCase{"too_coarse", EncodePicture(MakePicture(30, 20, Rgb{0, 0, 0}), kTestPng),
                    {"--world", "-2048,-2048,2048,2048"},
                    "a pixel of the picture would show less than 1/64 or more than 64 world "
                    "units; check the calibration's numbers"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A wrong command line writes nothing: map reads all of it before it
// makes any folder or file. What it reads is told in command_options_test.
TEST_F(MapCommandTest, AWrongCommandLineWritesNothing)
{
    Write("p.png", EncodePicture(MakePicture(64, 64, Rgb{0, 0, 0}), kTestPng));
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    ToolResult r = Map({"--ref", "0,0=0,0", "--ref", "50,50=100,100", "p.png"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("hm-package-tool: map: the two --ref points put", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(kTry), std::string::npos);
    struct stat info;
    EXPECT_NE(stat(userMap_.c_str(), &info), 0);
    EXPECT_NE(stat((data_ + "/hm-package-viewer").c_str(), &info), 0);
}

TEST_F(MapCommandTest, AnOutputThatCannotBeWrittenLeavesNothing)
{
    std::string picture = Write("p.png", EncodePicture(MakePicture(64, 64, Rgb{0, 0, 0}), kTestPng));
    std::string out = dir_.File("no-such-folder/map.bmp");
    ToolResult r = Map({"--out", out, picture});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hm-package-tool: " + out + ": its folder does not exist; nothing was written\n");
    ToolResult self = Map({"--out", picture, picture});
    EXPECT_EQ(self.status, 1);
    EXPECT_EQ(self.err,
              "hm-package-tool: " + picture + ": this is the picture read by map; nothing was written\n");
}

TEST_F(MapCommandTest, AFailedImportMakesNoFolderAndAFolderThatCannotBeMadeIsTold)
{
    ToolResult r = Map({dir_.File("missing.png")});
    EXPECT_EQ(r.status, 1);
    struct stat info;
    EXPECT_NE(stat((data_ + "/hm-package-viewer").c_str(), &info), 0);

    std::string picture = Write("p.png", EncodePicture(MakePicture(64, 64, Rgb{0, 0, 0}), kTestPng));
    std::string file = dir_.File("a-file");
    ASSERT_TRUE(WritePictureFile(file, {'x'}));
    setenv("XDG_DATA_HOME", file.c_str(), 1);
    r = Map({picture});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hm-package-tool: map: there is no folder for your own files that can be "
                     "used (on Linux $XDG_DATA_HOME or ~/.local/share, on Windows "
                     "%LOCALAPPDATA%); nothing was written\n");
}

TEST_F(MapCommandTest, TheMapsSizeFollowsThePicturesDetail)
{
    // 1600 pixels across half of the world: 3200 across all of it.
    std::string picture = Write("half.png", EncodePicture(MakePicture(1600, 1600, Rgb{0, 0, 0}), kTestPng));
    std::string out = dir_.File("map.bmp");
    ToolResult r = Map({"--world", "0,0,2048,2048", "--out", out, picture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("size: 4096 x 4096 pixels"), std::string::npos) << r.out;
    r = Map({"--world", "-2048,-2048,2048,2048", "--out", out, picture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("size: 2048 x 2048 pixels"), std::string::npos) << r.out;
}

// The program itself: it finds the pictures beside itself, where the tool
// in this test's process would look beside the test.
TEST_F(MapCommandTest, WhichNamesThePicturesBesideTheProgram)
{
    // The tool lies in the build tree beside both pictures; from a folder of
    // its own with no map anywhere, those are named.
    ToolResult r = RunProgram(HM_PACKAGE_TOOL, {"image", "--which"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string toolFolder = std::string(HM_PACKAGE_TOOL).substr(0, std::string(HM_PACKAGE_TOOL).rfind('/'));
    EXPECT_EQ(r.out, "the viewer's map: " + toolFolder + "/HMmap.bmp\n" +
                         "the viewer's font: " + toolFolder + "/font.bmp\n");
}

}  // namespace
