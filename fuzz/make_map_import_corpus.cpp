// Writes the starting corpus of fuzz_map_import into the folder named: a
// small picture of every form each format takes, and the small hostile
// pictures the tests make (huge claims in few bytes, the decoder's
// overflow, empty scans, a GIF with no frame).
//   make_map_import_corpus FOLDER
#include <stdio.h>

#include <string>
#include <vector>

#include "tests/image/hostile_pictures.h"
#include "tests/image/picture_files.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_map_import_corpus FOLDER\n");
        return 2;
    }
    TestPicture picture = MakePicture(24, 16, Rgb{200, 40, 40});
    FillRect(&picture, 12, 0, 12, 8, Rgb{40, 40, 200});
    FillRect(&picture, 0, 8, 12, 8, Rgb{240, 240, 240});
    std::vector<HostilePicture> pictures = SmallHostilePictures();
    const TestFormat formats[] = {kTestPng, kTestJpeg, kTestBmp, kTestTga, kTestTgaRle, kTestGif};
    for (TestFormat format : formats) {
        pictures.push_back({std::string("world.") + TestFormatName(format),
                         EncodePicture(picture, format)});
    }
    pictures.push_back({"progressive.jpg", EncodeProgressiveJpeg(picture)});
    pictures.push_back({"cmyk.jpg", EncodeCmykJpeg(picture)});
    pictures.push_back({"top_down.bmp", EncodeTopDownBmp(picture)});
    pictures.push_back({"colour_key.png", EncodePngWithColourKey(picture, Rgb{240, 240, 240})});
    pictures.push_back({"rgba16.png", ZeroPng(16, 16, 6, 16)});
    std::vector<uint8_t> rgba(16 * 16 * 4, 128);
    pictures.push_back({"half_clear.png", EncodePngRgba(16, 16, rgba)});
    int status = 0;
    for (const HostilePicture& written : pictures) {
        std::string path = std::string(argv[1]) + "/" + written.name;
        if (written.bytes.empty() || !WritePictureFile(path, written.bytes)) {
            fprintf(stderr, "make_map_import_corpus: %s could not be written\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
