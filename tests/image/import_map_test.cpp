// The map import from a file: what it refuses and how it says so, the map's
// size it chooses, and the signatures that tell a dropped picture.
#include "image/import_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "image/map_bmp.h"
#include "image/picture_signature.h"
#include "tests/image/hostile_pictures.h"
#include "tests/image/picture_files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Every other field stays zero, so the calibration is taken from the picture's own square shape.
MapImportRequest SquareRequest()
{
    MapImportRequest request = {};
    request.source = kCalibrateAsSquare;
    return request;
}

// Used in failure messages and word checks; it works on any import, refused or not.
std::string Describe(const MapImport& import)
{
    char text[512];
    DescribeMapImportFailure(&import, text, sizeof text);
    return text;
}

class ImportMapTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT lets the path come back even if the write fails; that failure is
    // still recorded.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir_.File(name);
        EXPECT_TRUE(WritePictureFile(path, bytes));
        return path;
    }
    TempDir dir_;
};

// A 200-pixel square picture gets the small map side. The picture is one colour, so the first
// stored pixel must read 20, 150, 10 as blue, green, red, whatever order the rows are stored in.
TEST_F(ImportMapTest, ASquarePictureBecomesAMapTheViewerCanLoad)
{
    TestPicture picture = MakePicture(200, 200, Rgb{10, 150, 20});
    std::string path = Write("world.png", EncodePicture(picture, kTestPng));
    MapImportRequest request = SquareRequest();
    MapImport import;
    ASSERT_EQ(ImportMapPicture(path.c_str(), &request, &import), 1) << Describe(import);
    EXPECT_EQ(import.status, kMapImported);
    EXPECT_EQ(import.side, kSmallMapSide);
    EXPECT_EQ(import.pictureWidth, 200);
    ASSERT_EQ(import.bmpSize, MapBmpSize(kSmallMapSide));
    // The first pixel of the file's rows: blue, green, red.
    EXPECT_EQ(import.bmp[kMapBmpHeaderBytes], 20);
    EXPECT_EQ(import.bmp[kMapBmpHeaderBytes + 1], 150);
    EXPECT_EQ(import.bmp[kMapBmpHeaderBytes + 2], 10);
    FreeMapImport(&import);
    // FreeMapImport clears the pointer as well as freeing it.
    EXPECT_EQ(import.bmp, nullptr);
}

// The request's world is 2048 units across, which the comment calls half the world; 1500 pixels
// over it is about 3000 across the whole world, which selects the large side. The same import
// object is reused after FreeMapImport.
TEST_F(ImportMapTest, TheMapsSizeFollowsThePicturesDetailUnlessOneIsAskedFor)
{
    // 1500 pixels over half the world: 3000 across all of it.
    std::string path = Write("half.png", EncodePicture(MakePicture(1500, 1500, Rgb{1, 2, 3}), kTestPng));
    MapImportRequest request = {};
    request.source = kCalibrateByWorld;
    request.world = {0, 0, 2048, 2048};
    MapImport import;
    ASSERT_EQ(ImportMapPicture(path.c_str(), &request, &import), 1) << Describe(import);
    EXPECT_EQ(import.side, kLargeMapSide);
    FreeMapImport(&import);

    // A nonzero side overrides the size chosen from detail.
    request.side = kSmallMapSide;
    ASSERT_EQ(ImportMapPicture(path.c_str(), &request, &import), 1) << Describe(import);
    EXPECT_EQ(import.side, kSmallMapSide);
    EXPECT_EQ(import.bmpSize, MapBmpSize(kSmallMapSide));
    FreeMapImport(&import);
}

// A 300 x 200 picture cannot be treated as square; the refusal names its size and both calibration
// options.
TEST_F(ImportMapTest, APictureThatIsNotSquareNeedsACalibration)
{
    std::string path = Write("wide.jpg", EncodePicture(MakePicture(300, 200, Rgb{0, 0, 0}), kTestJpeg));
    MapImportRequest request = SquareRequest();
    MapImport import;
    EXPECT_EQ(ImportMapPicture(path.c_str(), &request, &import), 0);
    EXPECT_EQ(import.status, kMapCalibrationRefused);
    EXPECT_EQ(import.calibration, kCalibrationNotSquare);
    EXPECT_EQ(import.bmp, nullptr);
    std::string text = Describe(import);
    EXPECT_NE(text.find("300 x 200"), std::string::npos) << text;
    EXPECT_NE(text.find("--world"), std::string::npos) << text;
    EXPECT_NE(text.find("--ref"), std::string::npos) << text;
}

// A missing file, a named pipe and a directory, each under a 10-second limit. An open that blocked
// on the pipe would time out instead of hanging the suite, and the status returns as the exit
// code.
TEST_F(ImportMapTest, WhatCannotBeOpenedIsRefusedWithoutWaiting)
{
    std::string fifo = dir_.File("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string folder = dir_.File("folder.png");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {dir_.File("missing.png"), fifo, folder}) {
        ChildOutcome outcome = RunInChild(
            [&path]() {
                MapImportRequest request = SquareRequest();
                MapImport import;
                ImportMapPicture(path.c_str(), &request, &import);
                return (int)import.status;
            },
            10);
        ASSERT_FALSE(outcome.timedOut) << path;
        EXPECT_EQ(outcome.status, kMapPictureNotOpened) << path;
    }
}

TEST_F(ImportMapTest, AFileLargerThanAnyPictureIsRefusedUnread)
{
    std::string path = dir_.File("huge.png");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> start = EncodePicture(MakePicture(8, 8, Rgb{0, 0, 0}), kTestPng);
    ASSERT_EQ(write(fd, start.data(), start.size()), (ssize_t)start.size());
    // The sparse tail pushes the size one byte past kMaxPictureFileBytes.
    ASSERT_EQ(ftruncate(fd, kMaxPictureFileBytes + 1), 0);  // sparse: no disk taken
    close(fd);
    // What a child costs that reads nothing, under the sanitizers too.
    ChildOutcome baseline = RunInChild([]() { return 0; }, 30);
    ChildOutcome outcome = RunInChild(
        [&path]() {
            MapImportRequest request = SquareRequest();
            MapImport import;
            ImportMapPicture(path.c_str(), &request, &import);
            return (int)import.status;
        },
        30);
    EXPECT_EQ(outcome.status, kMapPictureFileTooLarge);
    // Staying within 16 MB of an idle child shows the file was refused from its size, without
    // being read.
    EXPECT_LT(outcome.peakKilobytes, baseline.peakKilobytes + 16 * 1024);
}

TEST_F(ImportMapTest, EveryRefusalIsToldInWords)
{
    // Refusals cover an empty file, plain text and a PNG cut to half its length, each with the
    // words the description must contain.
    std::string empty = Write("empty.png", {});
    std::string text = Write("notes.png", {'h', 'e', 'l', 'l', 'o', ' ', 'm', 'a', 'p'});
    std::vector<uint8_t> png = EncodePicture(MakePicture(64, 64, Rgb{0, 0, 0}), kTestPng);
    png.resize(png.size() / 2);
    std::string cut = Write("cut.png", png);
    struct Refusal {
        std::string path;
        MapImportStatus status;
        std::string words;
    } refusals[] = {
        {dir_.File("missing.png"), kMapPictureNotOpened, "cannot be opened"},
        {empty, kMapPictureRefused, "the file is empty"},
        {text, kMapPictureRefused, "not a PNG, JPEG, BMP, TGA or GIF picture"},
        {cut, kMapPictureRefused, "the picture is cut short"},
    };
    for (const Refusal& r : refusals) {
        MapImportRequest request = SquareRequest();
        MapImport import;
        EXPECT_EQ(ImportMapPicture(r.path.c_str(), &request, &import), 0) << r.path;
        EXPECT_EQ(import.status, r.status) << r.path;
        EXPECT_NE(Describe(import).find(r.words), std::string::npos) << Describe(import);
        EXPECT_EQ(import.bmp, nullptr);
    }
}

// Both references sit at picture x 10 but at different world positions, so no scale can be
// derived. The damaged PNG shows the calibration is refused before any decoding; ImportMapBytes
// works on bytes in memory.
TEST_F(ImportMapTest, ACalibrationThatCannotWorkIsToldBeforeThePictureIsDecoded)
{
    std::vector<uint8_t> png = EncodePicture(MakePicture(64, 64, Rgb{0, 0, 0}), kTestPng);
    png.resize(png.size() - 30);  // damaged, but the header is whole
    MapImportRequest request = {};
    request.source = kCalibrateByReferences;
    request.references[0] = {10, 10, 0, 0};
    request.references[1] = {10, 50, 100, -100};
    MapImport import;
    EXPECT_EQ(ImportMapBytes(png.data(), png.size(), &request, &import), 0);
    EXPECT_EQ(import.status, kMapCalibrationRefused);
    EXPECT_EQ(import.calibration, kCalibrationSamePictureX);
}

struct SignatureCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fileName;
    PictureSignature expected;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, TellsAPictureByItsFirstBytes)
{
    const SignatureCase& c = GetParam();
    EXPECT_EQ(RecognisePicture(c.bytes.data(), c.bytes.size(), c.fileName), c.expected);
}

// Keeps only the first kPictureSignatureBytes of an encoded 4 x 4 picture, the length the
// signature check is given.
std::vector<uint8_t> Start(TestFormat format)
{
    std::vector<uint8_t> bytes = EncodePicture(MakePicture(4, 4, Rgb{1, 2, 3}), format);
    bytes.resize(kPictureSignatureBytes);
    return bytes;
}

// TGA is recognised only by its name, without regard to case: even empty bytes named "x.tga"
// count, while TGA bytes named "world.b" do not. "BM" needs a plausible header size at byte 14;
// here that field is 7.
INSTANTIATE_TEST_SUITE_P(
    Files, SignatureTest,
    ::testing::Values(
        SignatureCase{"png", Start(kTestPng), "world", kPngPicture},
        SignatureCase{"jpeg", Start(kTestJpeg), "world.b", kJpegPicture},
        SignatureCase{"gif", Start(kTestGif), "world", kGifPicture},
        SignatureCase{"bmp", Start(kTestBmp), "world", kBmpPicture},
        SignatureCase{"tga_by_name", Start(kTestTga), "/maps/World.TGA", kTgaPicture},
        SignatureCase{"tga_unnamed", Start(kTestTga), "world.b", kNotAPicture},
        // "BM" without a BMP's header size after it is no BMP.
        SignatureCase{"bm_text", {'B', 'M', 'x', 'y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0},
                      "slot.b", kNotAPicture},
        SignatureCase{"short_png", {0x89, 'P', 'N', 'G'}, "slot.b", kNotAPicture},
        SignatureCase{"savegame_like", std::vector<uint8_t>(18, 0), "slot 1.b", kNotAPicture},
        SignatureCase{"empty", {}, "x.tga", kTgaPicture}),
    [](const ::testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

// RecognisePictureFile reads the file's first bytes itself; a file that cannot be opened is not a
// picture.
TEST_F(ImportMapTest, AFilesSignatureIsReadFromItsStart)
{
    std::string png = Write("map", EncodePicture(MakePicture(4, 4, Rgb{1, 2, 3}), kTestPng));
    EXPECT_EQ(RecognisePictureFile(png.c_str()), kPngPicture);
    EXPECT_EQ(RecognisePictureFile(dir_.File("missing.png").c_str()), kNotAPicture);
}

// The viewer imports a dropped picture off its window's thread: imports on
// several threads at once give what each gives alone.
TEST(ImportMapThreadsTest, ImportsOnSeveralThreadsAtOnceGiveWhatEachGivesAlone)
{
    TestPicture picture = MakePicture(300, 300, Rgb{10, 150, 20});
    FillRect(&picture, 0, 0, 150, 150, Rgb{200, 20, 20});
    // The inputs are whole pictures in five formats, a JPEG cut in half and one claiming 18900
    // pixels square.
    std::vector<std::vector<uint8_t>> files = {
        EncodePicture(picture, kTestPng),      EncodePicture(picture, kTestJpeg),
        EncodeProgressiveJpeg(picture),        EncodePicture(picture, kTestGif),
        EncodePicture(picture, kTestBmp),      CutInHalf(EncodePicture(picture, kTestJpeg)),
        ClaimingJpeg(18900, 18900, 3, true, 16)};
    struct Outcome {
        int imported = 0;
        PictureDecodeResult decode = kPictureDecoded;
        std::vector<uint8_t> map;
    };
    // Each call writes only to its own Outcome, so the threads share nothing but the read-only
    // inputs. A refused import still has bmp and bmpSize compared, as they were left.
    auto import = [&files](size_t i, Outcome* outcome) {
        MapImportRequest request = SquareRequest();
        MapImport result;
        outcome->imported = ImportMapBytes(files[i].data(), files[i].size(), &request, &result);
        outcome->decode = result.decode;
        outcome->map.assign(result.bmp, result.bmp + result.bmpSize);
        FreeMapImport(&result);
    };
    std::vector<Outcome> alone(files.size());
    for (size_t i = 0; i < files.size(); i++) {
        import(i, &alone[i]);
    }
    std::vector<Outcome> together(files.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < files.size(); i++) {
        threads.emplace_back(import, i, &together[i]);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t i = 0; i < files.size(); i++) {
        EXPECT_EQ(together[i].imported, alone[i].imported) << i;
        EXPECT_EQ(together[i].decode, alone[i].decode) << i;
        EXPECT_TRUE(together[i].map == alone[i].map) << i;
    }
    // Checks that the comparison is not vacuous: the PNG really imports and the last input really
    // ends cut short.
    EXPECT_EQ(alone[0].imported, 1);
    EXPECT_EQ(alone.back().decode, kPictureCutShort);
}

}  // namespace
