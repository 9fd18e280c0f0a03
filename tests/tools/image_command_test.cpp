// hm-package-tool image: what it prints about a picture, the PPM it writes,
// and its exit status.
#include <stdio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/image/bmp_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"

namespace {

// Builds an all-black picture of the given shape. Each row is padded to a multiple of 4 bytes:
// width 3 at 24 bits is 9 bytes, and (9 + 3) & ~3 gives 12.
BmpFields Picture(int width, int height, uint16_t bitCount, uint32_t compression = 0)
{
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = bitCount;
    bmp.compression = compression;
    size_t rowBytes = ((size_t)width * bitCount / 8 + 3) & ~(size_t)3;
    // An 8-bit picture gets a full 256-entry palette, all black.
    if (bitCount == 8) {
        bmp.palette.assign(256, BmpColor{0, 0, 0});
    }
    // Compression 3 (bit fields) needs the three colour masks, here those of 5-6-5 pixels.
    if (compression == 3) {
        bmp.masks = {0xF800, 0x07E0, 0x001F};
    }
    // RLE8 pictures take two bytes of compressed data, with imageSize set to match, in place of
    // the padded rows.
    if (compression == 1) {
        bmp.rows = {0, 1};
        bmp.imageSize = 2;
    } else {
        bmp.rows.assign(rowBytes * (size_t)height, 0);
    }
    return bmp;
}

// Shared by every case whose shape suits the map, the viewer's own HMmap.bmp included.
const char kMapYes[] = "as the map (HMmap.bmp): yes, drawn over the world from -2048 to +2048";

// The three lines the tool must print: firstLine after "PATH: ", then the map verdict and the font
// verdict.
struct DescribeCase {
    const char* name;
    BmpFields bmp;
    std::string firstLine;  // after "PATH: "
    std::string map;
    std::string font;
};

// Every picture is all zero, so a font-sized one is still refused as all dark. Width 3 fails as
// not a power of two, while width 2 is one but fails as not a multiple of 4. A 4 x 8 picture does
// as the map but cannot hold 16 x 16 cells.
std::vector<DescribeCase> DescribeCases()
{
    return {
        {"map_sized", Picture(64, 32, 24), "64 x 32, 24 bits per pixel, uncompressed", kMapYes,
         "as the font (font.bmp): no, it is all dark, with no glyphs to show"},
        {"font_sized", Picture(256, 256, 8), "256 x 256, 8 bits per pixel, uncompressed", kMapYes,
         "as the font (font.bmp): no, it is all dark, with no glyphs to show"},
        {"small", Picture(4, 8, 16, 3), "4 x 8, 16 bits per pixel, bit fields", kMapYes,
         "as the font (font.bmp): no, 4 x 8 does not divide into 16 x 16 cells"},
        {"odd_width", Picture(3, 4, 24), "3 x 4, 24 bits per pixel, uncompressed",
         "as the map (HMmap.bmp): no, width 3 is not a power of two",
         "as the font (font.bmp): no, width 3 is not a power of two"},
        {"width_2", Picture(2, 2, 24), "2 x 2, 24 bits per pixel, uncompressed",
         "as the map (HMmap.bmp): no, width 2 is not a multiple of 4",
         "as the font (font.bmp): no, width 2 is not a multiple of 4"},
        {"rle_odd_height", Picture(16, 12, 8, 1), "16 x 12, 8 bits per pixel, RLE8",
         "as the map (HMmap.bmp): no, height 12 is not a power of two",
         "as the font (font.bmp): no, height 12 is not a power of two"},
    };
}

class ImageCommandTest : public testing::TestWithParam<DescribeCase> {
protected:
    TempDir dir_;
};

TEST_P(ImageCommandTest, DescribesThePicture)
{
    const DescribeCase& c = GetParam();
    std::string path = dir_.File("picture.bmp");
    // ASSERT stops the test here, so the tool never runs on a file that was not written.
    ASSERT_TRUE(WriteBytes(path, EncodeBmp(c.bmp)));
    ToolResult r = RunTool({"image", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Stdout must hold exactly these three lines and nothing more.
    EXPECT_EQ(r.out, path + ": " + c.firstLine + "\n" + c.map + "\n" + c.font + "\n");
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageCommandTest, testing::ValuesIn(DescribeCases()),
                         [](const testing::TestParamInfo<DescribeCase>& info) {
                             return std::string(info.param.name);
                         });

// The viewer's own pictures are told apart: our map serves as the map only,
// our font as either (any picture the GL takes can be drawn as the map).
TEST(ImageCommandRolesTest, TellsTheMapFromTheFont)
{
    // HM_OUTPUT_DIR is a string literal joined to the file name at compile time; these are the
    // pictures the viewer ships.
    ToolResult map = RunTool({"image", HM_OUTPUT_DIR "/HMmap.bmp"});
    EXPECT_EQ(map.status, 0) << map.err;
    EXPECT_NE(map.out.find(std::string(kMapYes) + "\n"), std::string::npos) << map.out;
    EXPECT_NE(map.out.find("as the font (font.bmp): no, a font is light glyphs on black, and this "
                           "picture is mostly other colours\n"),
              std::string::npos)
        << map.out;

    ToolResult font = RunTool({"image", HM_OUTPUT_DIR "/font.bmp"});
    EXPECT_EQ(font.status, 0) << font.err;
    EXPECT_NE(font.out.find("as the font (font.bmp): yes, 16 x 16 cells of 16 x 16 pixels\n"),
              std::string::npos)
        << font.out;
}

// The expected bytes follow the header "P6\n2 2\n255\n" with the second row given to Rows24 first,
// then the first.
TEST(ImageCommandPpmTest, WritesTheTopRowFirst)
{
    TempDir dir;
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.rows = Rows24({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    std::string path = dir.File("picture.bmp");
    std::string ppm = dir.File("picture.ppm");
    ASSERT_TRUE(WriteBytes(path, EncodeBmp(bmp)));
    ToolResult r = RunTool({"image", "--ppm", ppm, path});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(ppm, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("P6\n2 2\n255\n") +
                         std::string("\x07\x08\x09\x0a\x0b\x0c\x01\x02\x03\x04\x05\x06", 12));
}

// The PPM may not take the place of the picture it is made from, and a
// device is no place for it.
TEST(ImageCommandPpmTest, NeverWritesOverItsPictureOrIntoADevice)
{
    TempDir dir;
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = 2;
    // Two rows of 12 bytes each (4 pixels of 3 bytes), all of value 7.
    bmp.rows.assign(24, 7);
    std::string path = dir.File("picture.bmp");
    ASSERT_TRUE(WriteBytes(path, EncodeBmp(bmp)));
    // Kept to prove that neither refused run below changed the picture.
    std::string before = ReadWholeFile(path);
    std::string link = dir.File("link.bmp");
    // A link to the picture must be refused too, though its path differs from the picture's.
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    for (const std::string& out : {path, link}) {
        ToolResult r = RunTool({"image", "--ppm", out, path});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "hm-package-tool: " + out +
                             ": this is the picture read by image; nothing was written\n");
    }
    EXPECT_EQ(ReadWholeFile(path), before);

    // /dev/full is a device, not a regular file, so the tool must refuse it before writing; find
    // is used because the tool may print more on stderr.
    ToolResult full = RunTool({"image", "--ppm", "/dev/full", path});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("hm-package-tool: /dev/full: not a regular file; nothing was written\n"),
              std::string::npos)
        << full.err;
}

TEST(ImageCommandFailureTest, ReportsOnStandardErrorWithStatus1)
{
    TempDir dir;
    BmpFields bmp;
    // A 124-byte header, which the tool's reader rejects with its own message, passed on after the
    // path.
    bmp.headerSize = 124;
    std::string damaged = dir.File("v5.bmp");
    ASSERT_TRUE(WriteBytes(damaged, EncodeBmp(bmp)));
    ToolResult r = RunTool({"image", damaged});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hm-package-tool: " + damaged + ": Unknown DIB file format.\n");

    // Never written, so opening it fails; the message repeats the path.
    std::string missing = dir.File("missing.bmp");
    r = RunTool({"image", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hm-package-tool: " + missing + ": Failed to open DIB file " + missing + ".\n");
}

// Its command line is told in command_options_test.
TEST(ImageCommandHelpTest, HelpGoesToStdoutWithStatusZero)
{
    ToolResult help = RunTool({"image", "--help"});
    EXPECT_EQ(help.status, 0);
    // Checked as a prefix: the help must start with this usage line.
    EXPECT_EQ(help.out.rfind("usage: hm-package-tool image [--ppm OUT] PICTURE\n", 0), 0u);
}

}  // namespace
