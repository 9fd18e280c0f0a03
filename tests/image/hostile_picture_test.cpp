// The loader against pictures made to hurt it: a small picture followed by
// gigabytes of holes, and a picture cut short while it is being loaded. Its
// cost must follow what the header describes, and a file that changes must
// end in the loader's report, never in a signal.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "image/load_dib_image.h"
#include "tests/image/bmp_bytes.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// A 24-bit picture of width x height whose every pixel is (10, 20, 30).
std::vector<uint8_t> Plain24(int width, int height)
{
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < height; y++) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; x++) {
            row.insert(row.end(), {10, 20, 30});
        }
        rows.push_back(row);
    }
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.rows = Rows24(rows);
    return EncodeBmp(bmp);
}

// Loads in a child, quietly; status 0 when the picture came out as the
// plain 16 x 16 one, 1 when the loader refused it.
ChildOutcome LoadInChild(const std::string& path)
{
    return RunInChild(
        [&path]() {
            fclose(stderr);  // the loader's boxes are not wanted here
            RgbImage* image = LoadDibImage(path.c_str());
            if (image == NULL) return 1;
            bool plain = image->width == 16 && image->height == 16 && image->data[0] == 10 &&
                         image->data[767] == 30;
            FreeRgbImage(image);
            return plain ? 0 : 2;
        },
        60);
}

TEST(HostilePictureTest, ASmallPicturePaddedToGigabytesCostsWhatItsHeaderSays)
{
    TempDir dir;
    std::string small = dir.File("small.bmp");
    ASSERT_TRUE(WriteBytes(small, Plain24(16, 16)));
    std::string padded = dir.File("padded.bmp");
    ASSERT_TRUE(WriteBytes(padded, Plain24(16, 16)));
    ASSERT_EQ(truncate(padded.c_str(), (off_t)4 << 30), 0);

    ChildOutcome baseline = LoadInChild(small);
    ChildOutcome outcome = LoadInChild(padded);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0);
    // Generously: 16 MB above what the bare picture costs.
    EXPECT_LT(outcome.peakKilobytes, baseline.peakKilobytes + 16 * 1024);
}

// Another program cuts the picture between its headers and its rows, and
// writes it back, again and again, while the loader loads it: each load
// gives the picture or the loader's report, and the process lives.
TEST(HostilePictureTest, APictureCutShortWhileItLoadsIsReportedNotFatal)
{
    TempDir dir;
    std::string path = dir.File("map.bmp");
    std::vector<uint8_t> whole = Plain24(1024, 512);
    ASSERT_TRUE(WriteBytes(path, whole));
    ChildOutcome outcome = RunInChild(
        [&]() {
            fclose(stderr);
            std::atomic<bool> done(false);
            std::thread cutter([&]() {
                while (!done.load()) {
                    truncate(path.c_str(), 100);
                    usleep(500);
                    FILE* f = fopen(path.c_str(), "r+b");
                    if (f != NULL) {
                        fwrite(whole.data(), 1, whole.size(), f);
                        fclose(f);
                    }
                }
            });
            int loaded = 0;
            for (int i = 0; i < 400; i++) {
                RgbImage* image = LoadDibImage(path.c_str());
                if (image != NULL) {
                    loaded++;
                    FreeRgbImage(image);
                }
            }
            done.store(true);
            cutter.join();
            return loaded < 400 ? 0 : 1;  // some loads must have met a cut file
        },
        120);
    ASSERT_FALSE(outcome.timedOut);
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0);
}

}  // namespace
