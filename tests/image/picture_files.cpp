/*
 * Builds test pictures as packed RGB buffers and turns them into image file bytes. stb's writer
 * makes PNG, JPEG, BMP and TGA by appending to a vector through a callback, a small encoder makes
 * GIFs whose LZW stream never compresses, and libjpeg makes progressive, banded and CMYK JPEGs.
 * Some variants rewrite stb's output: a PNG gets a tRNS chunk spliced in after its header, and a
 * BMP has its rows reversed and its height negated. PNG chunks carry a locally computed CRC, so
 * PNGs whose data length does not match the header can be made too.
 */
#include "tests/image/picture_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

TestPicture MakePicture(int width, int height, Rgb background)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    // The cast comes before the multiply, so width x height x 3 is computed in size_t; the
    // background fill then sets every byte.
    picture.rgb.resize((size_t)width * height * 3);
    FillRect(&picture, 0, 0, width, height, background);
    return picture;
}

void FillRect(TestPicture* picture, int x, int y, int width, int height, Rgb color)
{
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++) {
            // Parts of the rectangle outside the picture are skipped pixel by pixel. For example,
            // x -2 with width 4 paints only columns 0 and 1.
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
    // x and y must lie inside the picture. With 3 bytes a pixel in row-major order, pixel (2,1) of
    // a 4-wide picture starts at byte (1*4+2)*3 = 18.
    const uint8_t* p = &picture.rgb[((size_t)y * picture.width + x) * 3];
    return {p[0], p[1], p[2]};
}

static void Append(void* context, void* data, int size)
{
    // The context is the vector passed alongside this callback to stb, and each call appends the
    // bytes stb has just produced.
    std::vector<uint8_t>* out = (std::vector<uint8_t>*)context;
    out->insert(out->end(), (uint8_t*)data, (uint8_t*)data + size);
}

// LZW codes written least significant bit first, as GIF packs them.
struct GifBits {
    std::vector<uint8_t> bytes;
    // Bits not yet written out, lowest first; count says how many are valid and stays below 8
    // between calls.
    uint32_t pending = 0;
    int count = 0;
};

static void PutCode(GifBits* bits, uint32_t code, int width)
{
    // A new code goes above the bits already pending, so earlier codes keep the lower bits. After
    // one 9-bit code, 1 bit is left pending and the next code starts at bit 1.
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
            // The palette is filled in first-seen order by linear search, and i ends as the
            // colour's index.
            while (i < palette.size() &&
                   (palette[i].r != c.r || palette[i].g != c.g || palette[i].b != c.b)) {
                i++;
            }
            if (i == palette.size()) {
                if (palette.size() == 256) {
                    // A 257th distinct colour gives an empty vector instead of a file.
                    return {};
                }
                palette.push_back(c);
            }
            indices.push_back((uint8_t)i);
        }
    }
    // The palette is padded to 256 entries to match the size field in the flags byte, whose 7
    // means 2^(7+1) colours.
    palette.resize(256, Rgb{0, 0, 0});
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&out](int v) {
        out.push_back((uint8_t)v);
        out.push_back((uint8_t)(v >> 8));
    };
    put16(picture.width);
    put16(picture.height);
    out.push_back(0xF7);  // a global table of 256 colours
    // Background colour index and pixel aspect ratio are both zero.
    out.push_back(0);
    out.push_back(0);
    for (const Rgb& c : palette) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    // The image descriptor covers the whole screen at 0,0, and its flags byte 0 means no local
    // table and no interlace.
    out.push_back(',');
    put16(0);
    put16(0);
    put16(picture.width);
    put16(picture.height);
    out.push_back(0);
    out.push_back(8);  // the LZW minimum code size
    // With a minimum code size of 8, codes 0–255 are literals and the next two are clear and end.
    const uint32_t clear = 256, end = 257;
    GifBits bits;
    for (size_t i = 0; i < indices.size(); i++) {
        // After a clear, the decoder's next free code is 258 and each later code adds one entry.
        // 250 codes reach only 507, below 512, so the codes stay 9 bits wide.
        if (i % 250 == 0) {
            PutCode(&bits, clear, 9);
        }
        PutCode(&bits, indices[i], 9);
    }
    PutCode(&bits, end, 9);
    // The last partial byte is flushed, with its unused high bits zero.
    if (bits.count > 0) {
        bits.bytes.push_back((uint8_t)bits.pending);
    }
    // The data goes out in sub-blocks of at most 255 bytes, each with a length prefix: 600 bytes
    // become 255, 255 and 90.
    for (size_t i = 0; i < bits.bytes.size(); i += 255) {
        size_t n = bits.bytes.size() - i < 255 ? bits.bytes.size() - i : 255;
        out.push_back((uint8_t)n);
        out.insert(out.end(), bits.bytes.begin() + i, bits.bytes.begin() + i + n);
    }
    // A zero-length block ends the data, and ';' ends the file.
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
        // stb's RLE flag is global to the writer, so this case turns it off only for the call and
        // sets it back to 1.
        stbi_write_tga_with_rle = 0;
        stbi_write_tga_to_func(Append, &out, w, h, 3, rgb);
        stbi_write_tga_with_rle = 1;
        break;
    case kTestTgaRle:
        stbi_write_tga_with_rle = 1;
        stbi_write_tga_to_func(Append, &out, w, h, 3, rgb);
        break;
    case kTestGif:
        // A picture with more than 256 colours yields an empty vector here.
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

static void PutBig32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Most significant byte first, as PNG stores its integers.
        out->push_back((uint8_t)(value >> shift));
    }
}

// PNG's CRC-32 (the reflected polynomial 0xEDB88320) of the chunk's type
// and data.
static uint32_t ChunkCrc(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; bit++) {
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only for set bits.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutPngChunk(std::vector<uint8_t>* out, const char* type, const uint8_t* data, size_t length)
{
    PutBig32(out, (uint32_t)length);
    // The CRC covers the type and data but not the length, so it starts at the offset where the
    // type is written.
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data, data + length);
    PutBig32(out, ChunkCrc(out->data() + start, length + 4));
}

std::vector<uint8_t> EncodePngWithRawSize(int width, int height, size_t rawBytes)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Width and height are big-endian, followed by bit depth 8, colour type 2 (truecolour), and
    // zero for compression, filter and interlace.
    uint8_t header[13] = {(uint8_t)(width >> 24), (uint8_t)(width >> 16), (uint8_t)(width >> 8),
                          (uint8_t)width, (uint8_t)(height >> 24), (uint8_t)(height >> 16),
                          (uint8_t)(height >> 8), (uint8_t)height, 8, 2, 0, 0, 0};
    PutPngChunk(&out, "IHDR", header, sizeof header);
    // A matching size is height x (1 + width x 3), one filter byte per row plus the pixels: a 4 x
    // 2 picture needs 26. Any other rawBytes gives too little or too much data.
    std::vector<uint8_t> raw(rawBytes, 0);
    int length = 0;
    unsigned char* packed = stbi_zlib_compress(raw.data(), (int)raw.size(), &length, 5);
    PutPngChunk(&out, "IDAT", packed, (size_t)length);
    STBIW_FREE(packed);
    PutPngChunk(&out, "IEND", NULL, 0);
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
    // Reached only for a value outside the enum.
    return "unknown";
}

bool WritePictureFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == NULL) {
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even when the write falls short, and both the write and the close must
    // succeed.
    return fclose(file) == 0 && written;
}

// libjpeg's compressor into memory; `setup` chooses what differs.
template <typename Setup>
static std::vector<uint8_t> CompressJpeg(const TestPicture& picture, bool cmyk, Setup setup)
{
    struct jpeg_compress_struct jpeg;
    struct jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = NULL;
    unsigned long size = 0;
    // libjpeg allocates buffer and sets size as it writes; the buffer is freed after copying.
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = (JDIMENSION)picture.width;
    jpeg.image_height = (JDIMENSION)picture.height;
    jpeg.input_components = cmyk ? 4 : 3;
    jpeg.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // Defaults are set after in_color_space, since they depend on it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 95, TRUE);
    // setup runs after the defaults and quality, so its changes win, and before start_compress,
    // which fixes them.
    setup(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint8_t> row((size_t)picture.width * jpeg.input_components);
    while (jpeg.next_scanline < jpeg.image_height) {
        for (int x = 0; x < picture.width; x++) {
            Rgb c = PixelAt(picture, x, (int)jpeg.next_scanline);
            uint8_t* p = &row[(size_t)x * jpeg.input_components];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (cmyk) {
                // The RGB bytes stand as C, M and Y here, with K at 255.
                p[3] = 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

std::vector<uint8_t> EncodeProgressiveJpeg(const TestPicture& picture)
{
    return CompressJpeg(picture, false, [](j_compress_ptr jpeg) { jpeg_simple_progression(jpeg); });
}

std::vector<uint8_t> EncodeCmykJpeg(const TestPicture& picture)
{
    return CompressJpeg(picture, true, [](j_compress_ptr) {});
}

std::vector<uint8_t> EncodeJpegInBands(const TestPicture& picture, int bands)
{
    std::vector<jpeg_scan_info> scans;
    // The first scan holds the DC coefficients of all three components, without successive
    // approximation.
    jpeg_scan_info dc = {3, {0, 1, 2, 0}, 0, 0, 0, 0};
    scans.push_back(dc);
    for (int c = 0; c < 3; c++) {
        for (int b = 0; b < bands; b++) {
            // Each AC scan has one component and a band of 1..63. With bands 2 the ranges are
            // 1..31 and 32..63; with bands 3 they are 1..21, 22..42 and 43..63.
            jpeg_scan_info ac = {1, {c, 0, 0, 0}, 1 + b * 63 / bands, (b + 1) * 63 / bands, 0, 0};
            scans.push_back(ac);
        }
    }
    return CompressJpeg(picture, false, [&scans](j_compress_ptr jpeg) {
        // scans is referenced by libjpeg until compression ends, and it lives past CompressJpeg's
        // return.
        jpeg->scan_info = scans.data();
        jpeg->num_scans = (int)scans.size();
    });
}

std::vector<uint8_t> EncodePngWithColourKey(const TestPicture& picture, Rgb key)
{
    std::vector<uint8_t> png = EncodePicture(picture, kTestPng);
    // After the signature and the header chunk, before the data.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);
    // For colour type 2, tRNS holds three 16-bit big-endian samples, so each high byte is 0.
    const uint8_t colour[6] = {0, key.r, 0, key.g, 0, key.b};
    PutPngChunk(&out, "tRNS", colour, sizeof colour);
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

std::vector<uint8_t> EncodeTopDownBmp(const TestPicture& picture)
{
    std::vector<uint8_t> bmp = EncodePicture(picture, kTestBmp);
    // The pixel data offset is a little-endian 32-bit value at byte 10 of the file header.
    uint32_t offset = bmp[10] | (bmp[11] << 8) | (bmp[12] << 16) | ((uint32_t)bmp[13] << 24);
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, stored as 16.
    size_t rowBytes = ((size_t)picture.width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out(bmp.begin(), bmp.begin() + offset);
    // stb stores rows bottom-up, so copying from the last stored row back to the first puts the
    // top row first.
    for (int y = picture.height - 1; y >= 0; y--) {
        size_t at = offset + rowBytes * (size_t)y;
        out.insert(out.end(), bmp.begin() + at, bmp.begin() + at + rowBytes);
    }
    uint32_t height = (uint32_t)-picture.height;
    for (int i = 0; i < 4; i++) {
        // The height field sits at bytes 22–25, 8 bytes into the info header, and gets the two's
        // complement of the height.
        out[22 + i] = (uint8_t)(height >> (8 * i));
    }
    return out;
}
