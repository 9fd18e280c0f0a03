/*
 * Turns an RGB picture, held top row first as red-green-blue bytes, into an uncompressed 24-bit
 * BMP and writes it out. MakeRgbPicture gives a black picture to fill, EncodeBmp24 builds the
 * headers and then the pixel rows in one buffer, and WriteBmp24 encodes and replaces the file's
 * contents with the result.
 */
#include "tools/bmp_writer/bmp_writer.h"

#include <stdint.h>
#include <stdio.h>

#include "platform/file_access.h"

static const uint32_t kFileHeaderBytes = 14;
static const uint32_t kInfoHeaderBytes = 40;

// Little-endian, the byte order BMP headers use.
static void PutUint16(std::vector<unsigned char>* out, uint32_t value)
{
    out->push_back((unsigned char)value);
    out->push_back((unsigned char)(value >> 8));
}

static void PutUint32(std::vector<unsigned char>* out, uint32_t value)
{
    for (int i = 0; i < 4; i++) {
        out->push_back((unsigned char)(value >> (8 * i)));
    }
}

RgbPicture MakeRgbPicture(int width, int height)
{
    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    // Three bytes per pixel, all zero, so a new picture starts black.
    picture.rgb.assign((size_t)width * (size_t)height * 3, 0);
    return picture;
}

std::vector<unsigned char> EncodeBmp24(const RgbPicture& picture)
{
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    uint32_t rowBytes = ((uint32_t)picture.width * 3 + 3) & ~3u;
    uint32_t imageBytes = rowBytes * (uint32_t)picture.height;
    uint32_t dataOffset = kFileHeaderBytes + kInfoHeaderBytes;

    std::vector<unsigned char> out;
    out.reserve(dataOffset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutUint32(&out, dataOffset + imageBytes);
    PutUint32(&out, 0);  // two reserved 16-bit fields
    PutUint32(&out, dataOffset);

    PutUint32(&out, kInfoHeaderBytes);
    PutUint32(&out, (uint32_t)picture.width);
    PutUint32(&out, (uint32_t)picture.height);  // positive: bottom-up rows
    PutUint16(&out, 1);                         // planes
    PutUint16(&out, 24);                        // bits per pixel
    PutUint32(&out, 0);                         // no compression
    PutUint32(&out, imageBytes);
    PutUint32(&out, 2835);  // 72 dots per inch, in pixels per metre
    PutUint32(&out, 2835);
    PutUint32(&out, 0);  // no palette
    PutUint32(&out, 0);

    // A positive height in the header means the bottom row is stored first, so rows are walked
    // from the last up.
    for (int row = picture.height - 1; row >= 0; row--) {
        const unsigned char* src = &picture.rgb[(size_t)row * (size_t)picture.width * 3];
        for (int x = 0; x < picture.width; x++) {
            // BMP stores each pixel as blue, green, red, the reverse of the picture's order.
            out.push_back(src[3 * x + 2]);
            out.push_back(src[3 * x + 1]);
            out.push_back(src[3 * x]);
        }
        for (uint32_t pad = (uint32_t)picture.width * 3; pad < rowBytes; pad++) {
            out.push_back(0);
        }
    }
    return out;
}

bool WriteBmp24(const std::string& path, const RgbPicture& picture)
{
    std::vector<unsigned char> bytes = EncodeBmp24(picture);
    // Succeeds only when ReplaceFileContents reports kFileWritten.
    return ReplaceFileContents(path.c_str(), bytes.data(), bytes.size()) == kFileWritten;
}
