// The viewer's icons that the build draws: the icon theme's PNG files and
// the Windows build's .ico.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

const int kSizes[] = {16, 32, 48, 64, 128, 256};

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == NULL) {
        return bytes;
    }
    int c;
    while ((c = fgetc(file)) != EOF) {
        bytes.push_back((uint8_t)c);
    }
    fclose(file);
    return bytes;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

class ThemeIconTest : public testing::TestWithParam<int> {};

// Each size: transparent corners (a rounded tile), an opaque tile, and the
// red marker's head where it is drawn.
TEST_P(ThemeIconTest, IsTheTileWithItsRedMarkerAtItsSize)
{
    int size = GetParam();
    std::string path = std::string(HM_ICONS_DIR) + "/hicolor/" + std::to_string(size) + "x" +
                       std::to_string(size) + "/apps/" + HM_APP_ID + ".png";
    int w = 0, h = 0, channels = 0;
    uint8_t* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr) << path;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    auto at = [&](float x, float y) { return rgba + ((int)(y * size) * size + (int)(x * size)) * 4; };
    EXPECT_EQ(at(0, 0)[3], 0) << "a corner is transparent";
    EXPECT_EQ(at(0.2f, 0.8f)[3], 255) << "the tile is opaque";
    const uint8_t* head = at(0.6f, 0.2f);
    EXPECT_GT(head[0], 180);
    EXPECT_LT(head[1], 80);
    EXPECT_LT(head[2], 80);
    stbi_image_free(rgba);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIconTest, testing::ValuesIn(kSizes));

// The .ico's directory names every size once, each entry lies inside the
// file, the small ones are 32-bit DIBs (twice the height, for the mask) and
// the 256-pixel one a PNG.
TEST(WindowsIconTest, HoldsEverySizeInTheFormWindowsReads)
{
    std::vector<uint8_t> ico = ReadAll(std::string(HM_ICONS_DIR) + "/hm-package-viewer.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(ico[2], 1);  // an icon
    size_t count = ico[4] | (ico[5] << 8);
    ASSERT_EQ(count, sizeof kSizes / sizeof kSizes[0]);
    for (size_t i = 0; i < count; i++) {
        size_t entry = 6 + 16 * i;
        int size = ico[entry] == 0 ? 256 : ico[entry];
        EXPECT_EQ(size, kSizes[i]);
        uint32_t bytes = Get32(ico, entry + 8);
        uint32_t offset = Get32(ico, entry + 12);
        ASSERT_LE((uint64_t)offset + bytes, ico.size());
        if (size == 256) {
            EXPECT_EQ(memcmp(&ico[offset], "\x89PNG", 4), 0);
        } else {
            EXPECT_EQ(Get32(ico, offset), 40u);
            EXPECT_EQ(Get32(ico, offset + 4), (uint32_t)size);
            EXPECT_EQ(Get32(ico, offset + 8), (uint32_t)size * 2);
            uint32_t maskRow = ((size + 31) / 32) * 4;
            EXPECT_EQ(bytes, 40 + (uint32_t)size * size * 4 + maskRow * size);
        }
    }
}

}  // namespace
