// The picture decoder: every format the import takes decodes to its pixels;
// a picture cut short, damaged or with a hostile header is refused with its
// reason, and a picture too large is refused from its header before
// anything is allocated for it.
#include "image/decode_picture.h"

#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/image/hostile_pictures.h"
#include "tests/image/picture_files.h"
#include "tests/support/child_process.h"

namespace {

const unsigned char kBackground[3] = {96, 100, 104};
const TestFormat kAllFormats[] = {kTestPng, kTestJpeg, kTestBmp, kTestTga, kTestTgaRle, kTestGif};

// Blocks of colour that a lossy format keeps well inside each block.
TestPicture Blocks(int width, int height)
{
    TestPicture picture = MakePicture(width, height, Rgb{240, 240, 240});
    FillRect(&picture, 0, 0, width / 2, height / 2, Rgb{200, 30, 30});
    FillRect(&picture, width / 2, height / 2, width - width / 2, height - height / 2,
             Rgb{20, 40, 180});
    return picture;
}

// The largest difference of any channel between the decoded pixels and the
// picture; pixels within `margin` of a block edge are left out.
int LargestDifference(const PicturePixels& decoded, const TestPicture& picture, int margin)
{
    int largest = 0;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            int dx = abs(x - picture.width / 2);
            int dy = abs(y - picture.height / 2);
            if (dx < margin || dy < margin) {
                continue;
            }
            for (int c = 0; c < 3; c++) {
                int got = decoded.rgb[((size_t)y * picture.width + x) * 3 + c];
                int want = picture.rgb[((size_t)y * picture.width + x) * 3 + c];
                largest = std::max(largest, abs(got - want));
            }
        }
    }
    return largest;
}

class DecodeFormatTest : public ::testing::TestWithParam<TestFormat> {};

TEST_P(DecodeFormatTest, DecodesThePicturesPixelsTopRowFirst)
{
    TestPicture picture = Blocks(37, 23);
    std::vector<uint8_t> file = EncodePicture(picture, GetParam());
    ASSERT_FALSE(file.empty());
    PicturePixels decoded;
    ASSERT_EQ(DecodePicture(file.data(), file.size(), kBackground, &decoded), kPictureDecoded);
    EXPECT_EQ(decoded.width, 37);
    EXPECT_EQ(decoded.height, 23);
    bool lossy = GetParam() == kTestJpeg;
    EXPECT_LE(LargestDifference(decoded, picture, lossy ? 4 : 0), lossy ? 6 : 0);
    FreePicturePixels(&decoded);
    EXPECT_EQ(decoded.rgb, nullptr);
}

// Every cut of a picture that loses some of its pixel data is refused: the
// decoder is never allowed to pad what is missing.
TEST_P(DecodeFormatTest, APictureCutShortIsRefused)
{
    TestPicture picture = Blocks(64, 48);
    std::vector<uint8_t> file = EncodePicture(picture, GetParam());
    std::vector<size_t> sizes;
    for (double part : {0.999, 0.9, 0.6, 0.3, 0.1}) {
        sizes.push_back((size_t)(file.size() * part));
    }
    if (GetParam() == kTestBmp || GetParam() == kTestTga || GetParam() == kTestTgaRle) {
        // The pixels end these files (a row of 64 pixels needs no padding):
        // one byte less is one byte of a pixel less.
        sizes.push_back(file.size() - 1);
    }
    for (size_t size : sizes) {
        PicturePixels decoded;
        PictureDecodeResult result = DecodePicture(file.data(), size, kBackground, &decoded);
        // Cut inside its header, a picture may no longer be told as one.
        EXPECT_TRUE(result == kPictureCutShort || result == kPictureUnknown)
            << TestFormatName(GetParam()) << " cut to " << size << " of " << file.size()
            << ": " << PictureDecodeMessage(result);
        EXPECT_EQ(decoded.rgb, nullptr);
        FreePicturePixels(&decoded);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeFormatTest, ::testing::ValuesIn(kAllFormats),
                         [](const ::testing::TestParamInfo<TestFormat>& info) {
                             return std::string(TestFormatName(info.param));
                         });

// Pictures in the forms of their formats that writers use besides the
// plain ones: each decodes to the picture it was made from.
struct FormCase {
    const char* name;
    std::vector<uint8_t> (*encode)(const TestPicture&);
    int tolerance;  // lossy forms differ a little, away from the blocks' edges
};

std::vector<uint8_t> InBands(const TestPicture& picture)
{
    return EncodeJpegInBands(picture, 21);  // 64 scans
}

std::vector<uint8_t> PngWithUnusedKey(const TestPicture& picture)
{
    return EncodePngWithColourKey(picture, Rgb{1, 2, 3});
}

class DecodeFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(DecodeFormTest, DecodesToThePicture)
{
    TestPicture picture = Blocks(64, 48);
    std::vector<uint8_t> file = GetParam().encode(picture);
    PicturePixels decoded;
    ASSERT_EQ(DecodePicture(file.data(), file.size(), kBackground, &decoded), kPictureDecoded);
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 48);
    int tolerance = GetParam().tolerance;
    EXPECT_LE(LargestDifference(decoded, picture, tolerance > 0 ? 4 : 0), tolerance);
    FreePicturePixels(&decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeFormTest,
    ::testing::Values(FormCase{"progressive_jpeg", EncodeProgressiveJpeg, 6},
                      FormCase{"cmyk_jpeg", EncodeCmykJpeg, 6},
                      FormCase{"jpeg_of_64_scans", InBands, 6},
                      FormCase{"top_down_bmp", EncodeTopDownBmp, 0},
                      FormCase{"png_with_a_key_it_does_not_use", PngWithUnusedKey, 0}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(DecodePictureTest, APngsColourKeyIsTransparent)
{
    TestPicture picture = Blocks(16, 8);
    FillRect(&picture, 0, 0, 4, 8, Rgb{0, 0, 0});
    std::vector<uint8_t> file = EncodePngWithColourKey(picture, Rgb{0, 0, 0});
    PicturePixels decoded;
    ASSERT_EQ(DecodePicture(file.data(), file.size(), kBackground, &decoded), kPictureDecoded);
    EXPECT_EQ(std::vector<uint8_t>(decoded.rgb, decoded.rgb + 3),
              std::vector<uint8_t>(kBackground, kBackground + 3));
    Rgb kept = PixelAt(picture, 8, 6);
    const uint8_t* p = decoded.rgb + (6 * 16 + 8) * 3;
    EXPECT_EQ(std::vector<uint8_t>(p, p + 3), std::vector<uint8_t>({kept.r, kept.g, kept.b}));
    FreePicturePixels(&decoded);
}

// 16-bit samples are rounded to 8 bits; a transparent one shows the background.
TEST(DecodePictureTest, SixteenBitPngsAreRead)
{
    struct {
        int colourType;
        std::vector<uint8_t> pixel;
    } cases[] = {{2, {0, 0, 0}}, {6, {kBackground[0], kBackground[1], kBackground[2]}}};
    for (const auto& c : cases) {
        std::vector<uint8_t> file = ZeroPng(20, 10, c.colourType, 16);
        PicturePixels decoded;
        ASSERT_EQ(DecodePicture(file.data(), file.size(), kBackground, &decoded),
                  kPictureDecoded);
        const uint8_t* last = decoded.rgb + (20 * 10 - 1) * 3;
        EXPECT_EQ(std::vector<uint8_t>(last, last + 3), c.pixel) << c.colourType;
        FreePicturePixels(&decoded);
    }
}

TEST(DecodePictureTest, ABmpsLastRowMayLackItsPadding)
{
    // 37 pixels of 3 bytes: 111 bytes of a row, padded to 112.
    TestPicture picture = Blocks(37, 5);
    std::vector<uint8_t> file = EncodePicture(picture, kTestBmp);
    PicturePixels decoded;
    ASSERT_EQ(DecodePicture(file.data(), file.size() - 1, kBackground, &decoded),
              kPictureDecoded);
    EXPECT_EQ(LargestDifference(decoded, picture, 0), 0);
    FreePicturePixels(&decoded);
}

TEST(DecodePictureTest, TransparencyIsLaidOverTheBackground)
{
    // Opaque red, half-transparent white, fully transparent black.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 0, 0};
    std::vector<uint8_t> file = EncodePngRgba(3, 1, rgba);
    PicturePixels decoded;
    ASSERT_EQ(DecodePicture(file.data(), file.size(), kBackground, &decoded), kPictureDecoded);
    std::vector<uint8_t> got(decoded.rgb, decoded.rgb + 9);
    std::vector<uint8_t> want = {255, 0, 0, 176, 178, 180, 96, 100, 104};
    EXPECT_EQ(got, want);
    FreePicturePixels(&decoded);
}

TEST(DecodePictureTest, NothingAndNonsenseAreRefused)
{
    PicturePixels decoded;
    const unsigned char none[1] = {0};
    EXPECT_EQ(DecodePicture(none, 0, kBackground, &decoded), kPictureEmpty);
    std::string text = "hm-package-viewer settings 1\nend\nnot a picture at all\n";
    EXPECT_EQ(DecodePicture((const unsigned char*)text.data(), text.size(), kBackground,
                            &decoded),
              kPictureUnknown);
    EXPECT_EQ(decoded.rgb, nullptr);
    EXPECT_EQ(decoded.width, 0);
}

void Put16Big(std::vector<uint8_t>* file, size_t at, int value)
{
    (*file)[at] = (uint8_t)(value >> 8);
    (*file)[at + 1] = (uint8_t)value;
}

void Put16Little(std::vector<uint8_t>* file, size_t at, int value)
{
    (*file)[at] = (uint8_t)value;
    (*file)[at + 1] = (uint8_t)(value >> 8);
}

void Put32(std::vector<uint8_t>* file, size_t at, uint32_t value, bool big)
{
    for (int i = 0; i < 4; i++) {
        (*file)[at + i] = (uint8_t)(value >> (big ? 24 - 8 * i : 8 * i));
    }
}

// The offset of JPEG's start-of-frame marker's height field.
size_t JpegFrameSize(const std::vector<uint8_t>& file)
{
    for (size_t i = 2; i + 8 < file.size(); i++) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            return i + 5;
        }
    }
    return 0;
}

// A small valid picture whose header is then made to claim a size.
struct HostileCase {
    const char* name;
    TestFormat format;
    uint32_t width, height;
    PictureDecodeResult expected;
};

std::vector<uint8_t> WithClaimedSize(const HostileCase& c)
{
    std::vector<uint8_t> file = EncodePicture(Blocks(16, 16), c.format);
    switch (c.format) {
    case kTestPng:  // IHDR's width and height; stb does not check the CRC
        Put32(&file, 16, c.width, true);
        Put32(&file, 20, c.height, true);
        break;
    case kTestJpeg: {
        size_t at = JpegFrameSize(file);
        Put16Big(&file, at, (int)c.height);
        Put16Big(&file, at + 2, (int)c.width);
        break;
    }
    case kTestBmp:
        Put32(&file, 18, c.width, false);
        Put32(&file, 22, c.height, false);
        break;
    case kTestTga:
    case kTestTgaRle:
        Put16Little(&file, 12, (int)c.width);
        Put16Little(&file, 14, (int)c.height);
        break;
    case kTestGif:  // the logical screen and the first image
        Put16Little(&file, 6, (int)c.width);
        Put16Little(&file, 8, (int)c.height);
        Put16Little(&file, 6 + 7 + 768 + 5, (int)c.width);
        Put16Little(&file, 6 + 7 + 768 + 7, (int)c.height);
        break;
    }
    return file;
}

class HostileHeaderTest : public ::testing::TestWithParam<HostileCase> {};

// Refused, and cheaply: a header that claims gigabytes costs nothing of
// them; one that claims a size within the limit (a few megabytes here) may
// cost that much before its data runs out.
TEST_P(HostileHeaderTest, IsRefusedBeforeAnythingIsAllocated)
{
    const HostileCase& c = GetParam();
    std::vector<uint8_t> file = WithClaimedSize(c);
    // What a child costs that decodes nothing, under the sanitizers too.
    ChildOutcome baseline = RunInChild([]() { return 0; }, 30);
    ChildOutcome outcome = RunInChild(
        [&file, &c]() {
            PicturePixels decoded;
            PictureDecodeResult result =
                DecodePicture(file.data(), file.size(), kBackground, &decoded);
            FreePicturePixels(&decoded);
            return result == c.expected ? 0 : 10 + (int)result;
        },
        60);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << "result " << outcome.status - 10;
    EXPECT_LT(outcome.peakKilobytes, baseline.peakKilobytes + 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HostileHeaderTest,
    ::testing::Values(
        HostileCase{"png_huge", kTestPng, 100000, 100000, kPictureSideTooLong},
        HostileCase{"png_wide", kTestPng, 1u << 24, 64, kPictureSideTooLong},
        HostileCase{"png_large", kTestPng, 40000, 40000, kPictureTooLarge},
        HostileCase{"png_more_rows_than_data", kTestPng, 4000, 4000, kPictureCutShort},
        HostileCase{"png_zero_width", kTestPng, 0, 16, kPictureUnknown},
        HostileCase{"png_beyond_int", kTestPng, 0x80000000u, 16, kPictureUnknown},
        HostileCase{"jpeg_huge", kTestJpeg, 65535, 65535, kPictureTooLarge},
        HostileCase{"jpeg_zero_height", kTestJpeg, 16, 0, kPictureUnknown},
        HostileCase{"bmp_huge", kTestBmp, 60000, 60000, kPictureTooLarge},
        HostileCase{"bmp_zero_width", kTestBmp, 0, 16, kPictureUnknown},
        // Claimed within the limit, with the data of 16 x 16 pixels: cut short.
        HostileCase{"bmp_more_rows_than_data", kTestBmp, 16, 4000, kPictureCutShort},
        HostileCase{"bmp_most_negative_height", kTestBmp, 16, 0x80000000u, kPictureUnknown},
        HostileCase{"tga_huge", kTestTga, 65535, 65535, kPictureTooLarge},
        HostileCase{"tga_more_than_data", kTestTga, 2000, 2000, kPictureCutShort},
        HostileCase{"tga_rle_more_than_data", kTestTgaRle, 2000, 2000, kPictureCutShort},
        HostileCase{"jpeg_more_blocks_than_data", kTestJpeg, 4000, 4000, kPictureCutShort},
        HostileCase{"gif_more_than_data", kTestGif, 8000, 8000, kPictureCutShort},
        HostileCase{"gif_huge", kTestGif, 65535, 65535, kPictureTooLarge},
        HostileCase{"gif_zero", kTestGif, 0, 0, kPictureUnknown}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Huffman tables of more codes than there are symbols: refused, and the
// sanitizer build stops at any write out of bounds on the way.
TEST(DecodePictureTest, AJpegWhoseHuffmanTablesOverrunIsRefused)
{
    std::vector<uint8_t> file = EncodePicture(Blocks(16, 16), kTestJpeg);
    size_t at = 0;
    for (size_t i = 2; i + 21 < file.size() && at == 0; i++) {
        if (file[i] == 0xFF && file[i + 1] == 0xC4) {
            at = i + 5;  // the first table's counts
        }
    }
    ASSERT_NE(at, 0u);
    file[at + 8] = 255;
    file[at + 9] = 255;
    PicturePixels decoded;
    EXPECT_EQ(DecodePicture(file.data(), file.size(), kBackground, &decoded), kPictureDamaged);
    EXPECT_EQ(decoded.rgb, nullptr);
    int width = 0, height = 0;
    EXPECT_EQ(ReadPictureSize(file.data(), file.size(), &width, &height), kPictureDamaged);
}

// Data that inflates to far more than its pixels need costs no more than the
// pixels (the rest is not inflated); a data chunk that claims more than the
// file holds is cut short. Both at little cost.
TEST(DecodePictureTest, DataBeyondWhatThePixelsNeedCostsNothing)
{
    // A zero-filled PNG of 16 x 16 pixels needs 16 rows of 1 + 48 bytes.
    std::vector<uint8_t> fits = EncodePngWithRawSize(16, 16, 16 * 49);
    std::vector<uint8_t> inflates = EncodePngWithRawSize(16, 16, (size_t)64 << 20);
    ASSERT_LT(inflates.size(), (size_t)1 << 20);
    std::vector<uint8_t> claims = fits;
    // The data chunk's length, after the signature and the header chunk.
    size_t length = 8 + 25;
    claims[length] = 0x40;
    claims[length + 1] = claims[length + 2] = claims[length + 3] = 0;

    PicturePixels decoded;
    ASSERT_EQ(DecodePicture(fits.data(), fits.size(), kBackground, &decoded), kPictureDecoded);
    FreePicturePixels(&decoded);
    ChildOutcome baseline = RunInChild([]() { return 0; }, 30);
    struct {
        const std::vector<uint8_t>* file;
        PictureDecodeResult expected;
    } cases[] = {{&inflates, kPictureDecoded}, {&claims, kPictureCutShort}};
    for (const auto& c : cases) {
        const std::vector<uint8_t>* file = c.file;
        ChildOutcome outcome = RunInChild(
            [file]() {
                PicturePixels pixels;
                PictureDecodeResult result =
                    DecodePicture(file->data(), file->size(), kBackground, &pixels);
                FreePicturePixels(&pixels);
                return (int)result;
            },
            60);
        EXPECT_EQ(outcome.status, c.expected);
        EXPECT_LT(outcome.peakKilobytes, baseline.peakKilobytes + 16 * 1024);
    }
}

TEST(DecodePictureTest, TheHeadersSizeIsToldWhenItIsTooLarge)
{
    for (TestFormat format : kAllFormats) {
        HostileCase c = {"", format, 40000, 30000, kPictureTooLarge};
        std::vector<uint8_t> file = WithClaimedSize(c);
        int width = 0, height = 0;
        EXPECT_EQ(ReadPictureSize(file.data(), file.size(), &width, &height), kPictureTooLarge)
            << TestFormatName(format);
        EXPECT_EQ(width, 40000) << TestFormatName(format);
        EXPECT_EQ(height, 30000) << TestFormatName(format);
    }
}

TEST(DecodePictureTest, EveryRefusalIsSaidInWords)
{
    for (int r = kPictureEmpty; r <= kPictureTooMuchMemory; r++) {
        EXPECT_GT(strlen(PictureDecodeMessage((PictureDecodeResult)r)), 15u) << r;
    }
}

}  // namespace
