// The map import against pictures made to cost gigabytes and minutes, to
// overflow the decoder, or that read wrongly: each is made here, written to
// a file and imported in a child of its own, whose peak memory must stay
// below 1.5 GB above what a child that imports nothing holds. Each is
// refused with its own reason, or imported; how long each takes is the
// benchmark's (bench_map_import), not a test's.
#include "image/import_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/image/hostile_pictures.h"
#include "tests/image/picture_files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// 1.5 GB in kilobytes. The sanitizers' allocator keeps freed blocks a while
// and shadows every byte: a quarter more there.
#ifdef HM_SANITIZE
const long kPeakLimitKilobytes = 1500000000L / 1024 * 5 / 4;
#else
const long kPeakLimitKilobytes = 1500000000L / 1024;
#endif

struct HostileCase {
    const char* name;
    std::function<Bytes()> make;
    PictureDecodeResult expected;  // kPictureDecoded: imported
    const char* words;             // in the refusal's text
    bool large = false;            // imports hundreds of megapixels
};

TestPicture Stripes(int side)
{
    TestPicture picture = MakePicture(side, side, Rgb{200, 180, 40});
    for (int y = 0; y < side; y += 64) {
        FillRect(&picture, 0, y, side, 16, Rgb{20, 60, 160});
    }
    return picture;
}

const HostileCase kCases[] = {
    {"progressive_cmyk_18900_in_few_bytes",
     [] { return ClaimingJpeg(18900, 18900, 4, true, 16); }, kPictureCutShort, "cut short"},
    {"baseline_cmyk_18900_in_few_bytes",
     [] { return ClaimingJpeg(18900, 18900, 4, false, 16); }, kPictureCutShort, "cut short"},
    {"progressive_colour_18900_in_few_bytes",
     [] { return ClaimingJpeg(18900, 18900, 3, true, 16); }, kPictureCutShort, "cut short"},
    {"baseline_4096_in_few_bytes_then_600_empty_scans",
     [] { return WithEmptyScans(ClaimingJpeg(4096, 4096, 1, false, 8000), 600); },
     kPictureCutShort, "cut short"},
    {"baseline_4096_then_600_empty_scans",
     [] { return WithEmptyScans(EncodePicture(Stripes(4096), kTestJpeg), 600); },
     kPictureDecoded, "", true},
    {"progressive_then_600_empty_scans",
     [] { return WithEmptyScans(EncodeProgressiveJpeg(Stripes(1024)), 600); }, kPictureCutShort,
     "cut short"},
    {"progressive_190_scans", [] { return EncodeJpegInBands(Stripes(512), 63); },
     kPictureTooManyScans, "more than 100 scans"},
    {"png_rgba16_16000", [] { return ZeroPng(16000, 16000, 6, 16); }, kPictureTooLarge,
     "the picture is 16000 x 16000 pixels: decoded, it would take more than 1 GiB"},
    {"png_rgb16_18000", [] { return ZeroPng(18000, 18000, 2, 16); }, kPictureTooLarge,
     "the picture is 18000 x 18000 pixels: decoded, it would take more than 1 GiB"},
    {"png_rgba16_16384", [] { return ZeroPng(16384, 16384, 6, 16); }, kPictureTooLarge,
     "the picture is 16384 x 16384 pixels: decoded, it would take more than 1 GiB"},
    // 18900 x 18900 x 3: 1.07 GB, just within the limit, and imported.
    {"png_rgb8_1_07_gb", [] { return ZeroPng(18900, 18900, 2, 8); }, kPictureDecoded, "", true},
    {"gif_16384_screen_no_frame", [] { return GifWithoutFrame(16384, 16384); }, kPictureNoFrame,
     "holds no picture"},
    {"jpeg_dc_overflow", [] { return OverflowingJpeg(); }, kPictureDecoded, ""},
    {"jpeg_2048_cut_in_half", [] { return CutInHalf(EncodePicture(Stripes(2048), kTestJpeg)); },
     kPictureCutShort, "cut short"},
};

class HostileImportTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileImportTest, IsRefusedWithItsReasonOrImportedWithinTheMemoryBound)
{
    const HostileCase& c = GetParam();
#ifdef HM_SANITIZE
    // Instrumented, the resampling of these takes many minutes; their memory
    // is the release build's to check, and the sanitizers see the same code
    // at work on every smaller picture here and in the fuzzer.
    if (c.large) {
        GTEST_SKIP() << "hundreds of megapixels under the sanitizers";
    }
#endif
    TempDir dir;
    std::string path = dir.File(c.name);
    {
        Bytes bytes = c.make();
        ASSERT_TRUE(WritePictureFile(path, bytes));
    }
    ChildOutcome baseline = RunInChild([]() { return 0; }, 30);
    std::string words = c.words;
    ChildOutcome outcome = RunInChild(
        [&path, &c, &words]() {
            MapImportRequest request = {};
            request.source = kCalibrateByWorld;
            request.world = {-2048, -2048, 2048, 2048};
            MapImport import;
            int imported = ImportMapPicture(path.c_str(), &request, &import);
            char text[512];
            DescribeMapImportFailure(&import, text, sizeof text);
            FreeMapImport(&import);
            if (imported) {
                return c.expected == kPictureDecoded ? 0 : 100;
            }
            if (import.decode != c.expected) {
                fprintf(stderr, "%s: %s\n", c.name, text);
                return 10 + (int)import.decode;
            }
            return std::string(text).find(words) != std::string::npos ? 0 : 99;
        },
        300);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << (outcome.timedOut ? ", timed out" : "");
    EXPECT_EQ(outcome.status, 0) << "status 10 + result, 99 wrong words, 100 imported";
    EXPECT_LT(outcome.peakKilobytes - baseline.peakKilobytes, kPeakLimitKilobytes);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostileImportTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
