// Pictures made by the tests themselves, in every format the map import
// takes: PNG, JPEG, BMP and TGA through stb's image writer, GIF by a small
// writer of our own.
#ifndef HM_TESTS_IMAGE_PICTURE_FILES_H
#define HM_TESTS_IMAGE_PICTURE_FILES_H

#include <stdint.h>

#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

// Pixels as red, green, blue bytes, rows packed, the top row first.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

TestPicture MakePicture(int width, int height, Rgb background);
void FillRect(TestPicture* picture, int x, int y, int width, int height, Rgb color);
Rgb PixelAt(const TestPicture& picture, int x, int y);

enum TestFormat { kTestPng, kTestJpeg, kTestBmp, kTestTga, kTestTgaRle, kTestGif };

// The file's bytes. A GIF takes at most 256 colours; a JPEG is written at
// quality 95.
std::vector<uint8_t> EncodePicture(const TestPicture& picture, TestFormat format);

// A PNG with an alpha channel: 4 bytes per pixel, rows packed, top first.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

// A PNG of width x height 8-bit RGB pixels whose one data chunk holds
// `rawBytes` zero bytes compressed: more or less than the picture needs.
std::vector<uint8_t> EncodePngWithRawSize(int width, int height, size_t rawBytes);

const char* TestFormatName(TestFormat format);

bool WritePictureFile(const std::string& path, const std::vector<uint8_t>& bytes);

#endif
