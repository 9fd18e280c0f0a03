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

// JPEGs as libjpeg writes them: progressive with libjpeg's own scans; CMYK
// with Adobe's marker (stored inverted: each channel of the picture is C, M
// and Y, K is 255, so it shows as the picture); progressive with the AC
// coefficients of each component split into `bands` scans of their own,
// 1 + 3 x bands scans in all (bands from 1 to 63).
std::vector<uint8_t> EncodeProgressiveJpeg(const TestPicture& picture);
std::vector<uint8_t> EncodeCmykJpeg(const TestPicture& picture);
std::vector<uint8_t> EncodeJpegInBands(const TestPicture& picture, int bands);

// An RGB PNG with a colour key: pixels of `key` are transparent.
std::vector<uint8_t> EncodePngWithColourKey(const TestPicture& picture, Rgb key);

// A BMP stored top row first (a negative height), of the same pixels.
std::vector<uint8_t> EncodeTopDownBmp(const TestPicture& picture);

// A PNG with an alpha channel: 4 bytes per pixel, rows packed, top first.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

// A PNG of width x height 8-bit RGB pixels whose one data chunk holds
// `rawBytes` zero bytes compressed: more or less than the picture needs.
std::vector<uint8_t> EncodePngWithRawSize(int width, int height, size_t rawBytes);

// Appends a PNG chunk: its length, type, data and CRC.
void PutPngChunk(std::vector<uint8_t>* out, const char* type, const uint8_t* data, size_t length);

const char* TestFormatName(TestFormat format);

bool WritePictureFile(const std::string& path, const std::vector<uint8_t>& bytes);

#endif
