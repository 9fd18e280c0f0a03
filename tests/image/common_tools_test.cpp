// Pictures written by a common tool (ImageMagick's convert) in the encodings
// it offers load exactly as the tool itself reads them back.
#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/load_dib_image.h"
#include "tests/support/temp_dir.h"

namespace {

// The name also becomes the test's name.
struct ToolCase {
    const char* name;
    const char* options;  // convert's options between the source and the output
    const char* format;   // output format prefix
};

// BMP3 and BMP2 are convert's output format prefixes; the core_header cases use BMP2, the palette
// cases cut the picture to 100, 200 or 16 colours.
const ToolCase kCases[] = {
    {"truecolor", "-type TrueColor", "BMP3"},
    {"palette_rle8", "-colors 200 -type Palette", "BMP3"},
    {"palette_uncompressed", "-colors 200 -type Palette -compress None", "BMP3"},
    {"palette16", "-colors 16 -type Palette -compress None", "BMP3"},
    {"monochrome", "-monochrome", "BMP3"},
    {"core_header_truecolor", "-type TrueColor", "BMP2"},
    {"core_header_palette", "-colors 100 -type Palette", "BMP2"},
};

bool HaveConvert()
{
    // system returns 0 only when the shell ran convert and it exited with 0; its output is
    // discarded.
    return system("convert -version >/dev/null 2>&1") == 0;
}

// A 37 x 19 picture of smoothly changing colours, as a binary PPM.
void WriteSource(const std::string& path)
{
    // On a failed open the ASSERT returns from this function and the test goes on without a
    // source. The channels stay in 0..255 except x*y, masked: 36*18 = 648 becomes 136.
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fprintf(file, "P6\n37 19\n255\n");
    for (int y = 0; y < 19; y++) {
        for (int x = 0; x < 37; x++) {
            unsigned char rgb[3] = {(unsigned char)(x * 7), (unsigned char)(y * 13),
                                    (unsigned char)((x * y) & 0xFF)};
            fwrite(rgb, 1, 3, file);
        }
    }
    fclose(file);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses make this a string built from two iterators, not a function
    // declaration; binary mode keeps every byte.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CommonToolTest : public testing::TestWithParam<ToolCase> {
protected:
    TempDir dir_;
};

TEST_P(CommonToolTest, LoadsAsTheToolReadsIt)
{
    // A missing convert fails the test instead of skipping it.
    ASSERT_TRUE(HaveConvert()) << "ImageMagick's convert is not installed (scripts/setup installs it)";
    const ToolCase& c = GetParam();
    std::string source = dir_.File("source.ppm");
    std::string bmp = dir_.File("picture.bmp");
    std::string back = dir_.File("back.ppm");
    WriteSource(source);
    // Paths are single-quoted so the shell keeps them as one word each.
    std::string write = "convert '" + source + "' " + c.options + " " + c.format + ":'" + bmp + "'";
    ASSERT_EQ(system(write.c_str()), 0) << write;
    // Writing back at depth 8 gives one byte per channel, so the header below is exactly what a
    // faithful round trip produces.
    std::string read = "convert '" + bmp + "' -depth 8 PPM:'" + back + "'";
    ASSERT_EQ(system(read.c_str()), 0) << read;
    std::string reference = ReadAll(back);
    std::string header = "P6\n37 19\n255\n";
    // The pixels then start at header.size(), and a different size or depth fails here.
    ASSERT_EQ(reference.compare(0, header.size(), header), 0);

    testing::internal::CaptureStderr();
    RgbImage* image = LoadDibImage(bmp.c_str());
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, "");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 37);
    ASSERT_EQ(image->height, 19);
    // The PPM holds the top row first, the picture the bottom row first.
    std::string ours;
    // Rows are taken from the last one up so the bytes line up with the PPM's order.
    for (int y = 18; y >= 0; y--) {
        ours.append((const char*)image->data + (size_t)y * 37 * 3, 37 * 3);
    }
    // The whole pixel block is compared at once; a failure names only the case.
    EXPECT_TRUE(ours == reference.substr(header.size())) << c.name;
    FreeRgbImage(image);
}

INSTANTIATE_TEST_SUITE_P(Encodings, CommonToolTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ToolCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
