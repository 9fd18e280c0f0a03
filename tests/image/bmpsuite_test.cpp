// Walks the BMP conformance suite's manifest and holds every row: pictures
// that must match their reference rendering, pictures that must be refused
// as an unknown format, and damaged ones that must be handled safely.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "image/load_dib_image.h"

namespace {

// One row of the manifest: the picture's file under the suite directory, the name of its reference
// rendering under reference/, one of the three expectation words, and the largest difference
// allowed per channel when the row must match.
struct ManifestRow {
    std::string file;
    std::string reference;
    std::string expectation;
    int tolerance;
};

// Skips the column-name line, then splits each line on tabs; the header-size column is read and
// dropped, and the tolerance comes last. A line with an empty first field, such as a trailing
// blank line, gives no row. If the manifest cannot be opened the result is empty, so the suite
// below has no cases and only the completeness test can fail.
std::vector<ManifestRow> ReadManifest()
{
    std::vector<ManifestRow> rows;
    std::ifstream in(std::string(HM_BMPSUITE_DIR) + "/MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestRow row;
        std::string headerSize;
        std::getline(fields, row.file, '\t');
        std::getline(fields, headerSize, '\t');
        std::getline(fields, row.reference, '\t');
        std::getline(fields, row.expectation, '\t');
        fields >> row.tolerance;
        if (!row.file.empty()) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// e.g. "g/pal8.bmp" gives "g_pal8_bmp"; the cast keeps isalnum defined for bytes above 127.
std::string TestName(const testing::TestParamInfo<ManifestRow>& info)
{
    std::string name;
    for (char c : info.param.file) {
        name += isalnum((unsigned char)c) ? c : '_';
    }
    return name;
}

// Counts the loader's reports by their "Error: " prefix, searching again one past each hit:
// "Error: a\nError: b\n" gives 2.
int CountReports(const std::string& boxes)
{
    int count = 0;
    for (size_t at = boxes.find("Error: "); at != std::string::npos;
         at = boxes.find("Error: ", at + 1)) {
        count++;
    }
    return count;
}

class BmpSuiteTest : public testing::TestWithParam<ManifestRow> {};

// Fewer than 90 rows means the suite is absent or its manifest cut short.
TEST(BmpSuiteManifestTest, IsThereAndComplete)
{
    EXPECT_GE(ReadManifest().size(), 90u) << "the suite is expected at " << HM_BMPSUITE_DIR;
}

TEST_P(BmpSuiteTest, HoldsItsExpectation)
{
    const ManifestRow& row = GetParam();
    std::string path = std::string(HM_BMPSUITE_DIR) + "/" + row.file;
    // The loader reports refusals on stderr, so it is captured around the load and compared with
    // each row's expectation.
    testing::internal::CaptureStderr();
    RgbImage* image = LoadDibImage(path.c_str());
    std::string boxes = testing::internal::GetCapturedStderr();

    if (row.expectation == "refuse-unknown-format") {
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(boxes, "Error: Unknown DIB file format.\n");
    } else if (row.expectation == "safe") {
        // A damaged file may be refused with exactly one report, or loaded with no report at all,
        // but never both.
        if (image == NULL) {
            EXPECT_EQ(CountReports(boxes), 1) << boxes;
        } else {
            EXPECT_EQ(boxes, "");
            // Nothing far beyond what the file itself could describe.
            struct stat info;
            ASSERT_EQ(stat(path.c_str(), &info), 0);
            // Worked in double so width times height cannot overflow int: a 1000-byte file allows
            // at most 256000 + 4194304 pixels.
            EXPECT_LE((double)image->width * image->height, 256.0 * info.st_size + (1 << 22));
            EXPECT_GT(image->width, 0);
            EXPECT_GT(image->height, 0);
        }
    } else {
        // Any expectation word other than the three stops the test here instead of passing
        // unchecked.
        ASSERT_EQ(row.expectation, "match");
        EXPECT_EQ(boxes, "");
        ASSERT_NE(image, nullptr);
        std::string referencePath = std::string(HM_BMPSUITE_DIR) + "/reference/" + row.reference;
        int width = 0;
        int height = 0;
        int channels = 0;
        // Asking for 3 channels gives packed RGB rows, the same layout as the loaded picture's
        // data.
        unsigned char* reference = stbi_load(referencePath.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(reference, nullptr) << referencePath;
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, height);
        if (image->width == width && image->height == height) {
            int mismatches = 0;
            // At most one mismatch is reported per row (the break), and checking stops after five
            // failing rows.
            for (int y = 0; y < height && mismatches < 5; y++) {
                // The reference is stored top row first, the picture bottom row first.
                const unsigned char* want = reference + (size_t)y * width * 3;
                const unsigned char* got = image->data + (size_t)(height - 1 - y) * width * 3;
                for (int i = 0; i < width * 3; i++) {
                    if (abs((int)want[i] - (int)got[i]) > row.tolerance) {
                        ADD_FAILURE() << "pixel (" << i / 3 << ", " << y << ") channel " << i % 3
                                      << ": want " << (int)want[i] << ", got " << (int)got[i];
                        mismatches++;
                        break;
                    }
                }
            }
        }
        stbi_image_free(reference);
    }
    FreeRgbImage(image);
}

// The manifest is read when the cases are registered, before any test runs.
INSTANTIATE_TEST_SUITE_P(Manifest, BmpSuiteTest, testing::ValuesIn(ReadManifest()), TestName);

}  // namespace
