#include "tests/image/picture_files.h"

#include <stdio.h>
#include <string.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

TestPicture MakePicture(int width, int height, Rgb background)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize((size_t)width * height * 3);
    FillRect(&picture, 0, 0, width, height, background);
    return picture;
}

void FillRect(TestPicture* picture, int x, int y, int width, int height, Rgb color)
{
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++) {
            if (row < 0 || row >= picture->height || column < 0 || column >= picture->width) {
                continue;
            }
            uint8_t* p = &picture->rgb[((size_t)row * picture->width + column) * 3];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
        }
    }
}

Rgb PixelAt(const TestPicture& picture, int x, int y)
{
    const uint8_t* p = &picture.rgb[((size_t)y * picture.width + x) * 3];
    return {p[0], p[1], p[2]};
}

static void Append(void* context, void* data, int size)
{
    std::vector<uint8_t>* out = (std::vector<uint8_t>*)context;
    out->insert(out->end(), (uint8_t*)data, (uint8_t*)data + size);
}

// LZW codes written least significant bit first, as GIF packs them.
struct GifBits {
    std::vector<uint8_t> bytes;
    uint32_t pending = 0;
    int count = 0;
};

static void PutCode(GifBits* bits, uint32_t code, int width)
{
    bits->pending |= code << bits->count;
    bits->count += width;
    while (bits->count >= 8) {
        bits->bytes.push_back((uint8_t)bits->pending);
        bits->pending >>= 8;
        bits->count -= 8;
    }
}

// A GIF whose pixels are each their own LZW code: with 8-bit codes the
// codes are 9 bits wide, and a clear code every 250 pixels keeps the
// decoder's table from growing past 9 bits. Larger than a real encoder's
// output, but any decoder reads it.
static std::vector<uint8_t> EncodeGif(const TestPicture& picture)
{
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            Rgb c = PixelAt(picture, x, y);
            size_t i = 0;
            while (i < palette.size() &&
                   (palette[i].r != c.r || palette[i].g != c.g || palette[i].b != c.b)) {
                i++;
            }
            if (i == palette.size()) {
                if (palette.size() == 256) {
                    return {};
                }
                palette.push_back(c);
            }
            indices.push_back((uint8_t)i);
        }
    }
    palette.resize(256, Rgb{0, 0, 0});
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&out](int v) {
        out.push_back((uint8_t)v);
        out.push_back((uint8_t)(v >> 8));
    };
    put16(picture.width);
    put16(picture.height);
    out.push_back(0xF7);  // a global table of 256 colours
    out.push_back(0);
    out.push_back(0);
    for (const Rgb& c : palette) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    out.push_back(',');
    put16(0);
    put16(0);
    put16(picture.width);
    put16(picture.height);
    out.push_back(0);
    out.push_back(8);  // the LZW minimum code size
    const uint32_t clear = 256, end = 257;
    GifBits bits;
    for (size_t i = 0; i < indices.size(); i++) {
        if (i % 250 == 0) {
            PutCode(&bits, clear, 9);
        }
        PutCode(&bits, indices[i], 9);
    }
    PutCode(&bits, end, 9);
    if (bits.count > 0) {
        bits.bytes.push_back((uint8_t)bits.pending);
    }
    for (size_t i = 0; i < bits.bytes.size(); i += 255) {
        size_t n = bits.bytes.size() - i < 255 ? bits.bytes.size() - i : 255;
        out.push_back((uint8_t)n);
        out.insert(out.end(), bits.bytes.begin() + i, bits.bytes.begin() + i + n);
    }
    out.push_back(0);
    out.push_back(';');
    return out;
}

std::vector<uint8_t> EncodePicture(const TestPicture& picture, TestFormat format)
{
    std::vector<uint8_t> out;
    const uint8_t* rgb = picture.rgb.data();
    int w = picture.width;
    int h = picture.height;
    switch (format) {
    case kTestPng:
        stbi_write_png_to_func(Append, &out, w, h, 3, rgb, w * 3);
        break;
    case kTestJpeg:
        stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb, 95);
        break;
    case kTestBmp:
        stbi_write_bmp_to_func(Append, &out, w, h, 3, rgb);
        break;
    case kTestTga:
        stbi_write_tga_with_rle = 0;
        stbi_write_tga_to_func(Append, &out, w, h, 3, rgb);
        stbi_write_tga_with_rle = 1;
        break;
    case kTestTgaRle:
        stbi_write_tga_with_rle = 1;
        stbi_write_tga_to_func(Append, &out, w, h, 3, rgb);
        break;
    case kTestGif:
        out = EncodeGif(picture);
        break;
    }
    return out;
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> out;
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

static void PutChunk(std::vector<uint8_t>* out, const char* type, const uint8_t* data,
                     size_t length)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back((uint8_t)(length >> shift));
    }
    out->insert(out->end(), type, type + 4);
    for (size_t i = 0; i < length; i++) {
        out->push_back(data[i]);
    }
    // The reader does not check the CRC; zero stands in for it.
    out->insert(out->end(), 4, 0);
}

std::vector<uint8_t> EncodePngWithRawSize(int width, int height, size_t rawBytes)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    uint8_t header[13] = {(uint8_t)(width >> 24), (uint8_t)(width >> 16), (uint8_t)(width >> 8),
                          (uint8_t)width, (uint8_t)(height >> 24), (uint8_t)(height >> 16),
                          (uint8_t)(height >> 8), (uint8_t)height, 8, 2, 0, 0, 0};
    PutChunk(&out, "IHDR", header, sizeof header);
    std::vector<uint8_t> raw(rawBytes, 0);
    int length = 0;
    unsigned char* packed = stbi_zlib_compress(raw.data(), (int)raw.size(), &length, 5);
    PutChunk(&out, "IDAT", packed, (size_t)length);
    STBIW_FREE(packed);
    PutChunk(&out, "IEND", NULL, 0);
    return out;
}

const char* TestFormatName(TestFormat format)
{
    switch (format) {
    case kTestPng:
        return "png";
    case kTestJpeg:
        return "jpeg";
    case kTestBmp:
        return "bmp";
    case kTestTga:
        return "tga";
    case kTestTgaRle:
        return "tga_rle";
    case kTestGif:
        return "gif";
    }
    return "unknown";
}

bool WritePictureFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == NULL) {
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}
