// The imported map's file: the viewer's own loader reads it back with every
// pixel where it was put, the picture's top row at the top.
#include "image/map_bmp.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/load_dib_image.h"
#include "tests/image/picture_files.h"
#include "tests/support/temp_dir.h"

namespace {

// Pixels are written top row first, straight after kMapBmpHeaderBytes, and then FinishMapBmp runs.
// Each channel holds x, y or x + y, so any pixel read back from the wrong place shows.
TEST(MapBmpTest, TheViewersLoaderReadsEveryPixelWhereItWasPut)
{
    const int side = 12;
    std::vector<uint8_t> bmp(MapBmpSize(side));
    // 54 header bytes and 432 pixel bytes: 12 pixels make 36-byte rows, a multiple of four, so
    // there is no padding.
    ASSERT_EQ(bmp.size(), 54u + 12 * 12 * 3);
    uint8_t* rows = bmp.data() + kMapBmpHeaderBytes;
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            uint8_t* p = rows + ((size_t)y * side + x) * 3;
            p[0] = (uint8_t)(x * 20);
            p[1] = (uint8_t)(y * 20);
            p[2] = (uint8_t)(x + y);
        }
    }
    FinishMapBmp(bmp.data(), side);
    TempDir dir;
    std::string path = dir.File("map.bmp");
    ASSERT_TRUE(WritePictureFile(path, bmp));
    RgbImage* image = LoadDibImage(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, side);
    EXPECT_EQ(image->height, side);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            // The loader's rows are bottom first.
            const uint8_t* p = image->data + ((size_t)(side - 1 - y) * side + x) * 3;
            EXPECT_EQ(p[0], x * 20) << x << "," << y;
            EXPECT_EQ(p[1], y * 20) << x << "," << y;
            EXPECT_EQ(p[2], x + y) << x << "," << y;
        }
    }
    FreeRgbImage(image);
}

TEST(MapBmpTest, TheHeadersDescribeAnUncompressedBottomUpPicture)
{
    std::vector<uint8_t> bmp(MapBmpSize(2048));
    FinishMapBmp(bmp.data(), 2048);
    // Reads a little-endian 32-bit field at a byte offset.
    auto le32 = [&bmp](size_t at) {
        return (uint32_t)bmp[at] | (uint32_t)bmp[at + 1] << 8 | (uint32_t)bmp[at + 2] << 16 |
               (uint32_t)bmp[at + 3] << 24;
    };
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // File size, pixel offset, info header size, width and height, then bits per pixel,
    // compression 0 and image size 12,582,912, from offsets 2 to 34.
    EXPECT_EQ(le32(2), bmp.size());
    EXPECT_EQ(le32(10), 54u);
    EXPECT_EQ(le32(14), 40u);
    EXPECT_EQ(le32(18), 2048u);
    EXPECT_EQ(le32(22), 2048u);  // positive: bottom row first
    // Bits per pixel is a 16-bit field; only its low byte is checked.
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(le32(30), 0u);
    EXPECT_EQ(le32(34), 2048u * 2048 * 3);
}

}  // namespace
