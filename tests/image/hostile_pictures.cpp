#include "tests/image/hostile_pictures.h"

#include <initializer_list>

#include "tests/image/picture_files.h"

namespace {

// Byte by byte: GCC 12 warns falsely about vector::insert of short lists.
void Append(Bytes* out, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes) {
        out->push_back(b);
    }
}

void AppendZeros(Bytes* out, size_t count)
{
    out->resize(out->size() + count, 0);
}

// Bits into bytes, least significant bit first, as deflate packs them.
struct BitWriter {
    Bytes bytes;
    uint64_t pending = 0;
    int count = 0;

    void Put(uint32_t value, int bits)
    {
        pending |= (uint64_t)value << count;
        count += bits;
        while (count >= 8) {
            bytes.push_back((uint8_t)pending);
            pending >>= 8;
            count -= 8;
        }
    }
    void Flush()
    {
        if (count > 0) {
            bytes.push_back((uint8_t)pending);
        }
        pending = 0;
        count = 0;
    }
};

// A Huffman code is sent from its first bit: reversed, for Put.
uint32_t Reversed(uint32_t code, int bits)
{
    uint32_t out = 0;
    for (int i = 0; i < bits; i++) {
        out = (out << 1) | ((code >> i) & 1);
    }
    return out;
}

// A zlib stream of `count` zero bytes (count >= 1) in one block with the
// fixed codes: a literal 0, then copies of 258 bytes from 1 back, then
// literals for the rest.
Bytes ZeroZlib(uint64_t count)
{
    BitWriter out;
    out.bytes = {0x78, 0x01};
    out.Put(1, 1);  // the last block
    out.Put(1, 2);  // fixed codes
    const uint32_t literalZero = Reversed(0x30, 8);
    out.Put(literalZero, 8);
    // Length 258 is code 285 (8 bits, 11000101), distance 1 is code 0 (5 bits).
    const uint32_t copy = Reversed(0xC5, 8);
    uint64_t left = count - 1;
    for (uint64_t i = 0; i < left / 258; i++) {
        out.Put(copy, 13);
    }
    for (uint64_t i = 0; i < left % 258; i++) {
        out.Put(literalZero, 8);
    }
    out.Put(0, 7);  // end of block: code 256
    out.Flush();
    uint32_t adler = (uint32_t)((count % 65521) << 16) | 1;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.bytes.push_back((uint8_t)(adler >> shift));
    }
    return out.bytes;
}

void Put16(Bytes* out, int value)
{
    out->push_back((uint8_t)(value >> 8));
    out->push_back((uint8_t)value);
}

void Segment(Bytes* out, uint8_t code, const Bytes& data)
{
    out->push_back(0xFF);
    out->push_back(code);
    Put16(out, (int)data.size() + 2);
    out->insert(out->end(), data.begin(), data.end());
}

// A Huffman table of one symbol, whose code is the one bit 0.
Bytes OneBitTable(int tableClass, uint8_t symbol)
{
    Bytes data = {(uint8_t)(tableClass << 4), 1};
    AppendZeros(&data, 15);
    data.push_back(symbol);
    return data;
}

Bytes FrameData(int width, int height, int components)
{
    Bytes frame = {8};
    Put16(&frame, height);
    Put16(&frame, width);
    frame.push_back((uint8_t)components);
    for (int c = 0; c < components; c++) {
        Append(&frame, {(uint8_t)(c + 1), 0x11, 0});
    }
    return frame;
}

Bytes ScanData(int components, bool progressive)
{
    Bytes scan = {(uint8_t)components};
    for (int c = 0; c < components; c++) {
        Append(&scan, {(uint8_t)(c + 1), 0x00});
    }
    Append(&scan, {0, (uint8_t)(progressive ? 0 : 63), 0});
    return scan;
}

}  // namespace

Bytes ZeroPng(uint32_t width, uint32_t height, int colourType, int depth)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    uint8_t header[13] = {(uint8_t)(width >> 24), (uint8_t)(width >> 16), (uint8_t)(width >> 8),
                          (uint8_t)width, (uint8_t)(height >> 24), (uint8_t)(height >> 16),
                          (uint8_t)(height >> 8), (uint8_t)height, (uint8_t)depth,
                          (uint8_t)colourType, 0, 0, 0};
    PutPngChunk(&out, "IHDR", header, sizeof header);
    int samples = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
    uint64_t rowBytes = 1 + ((uint64_t)width * samples * depth + 7) / 8;
    Bytes data = ZeroZlib(rowBytes * height);
    PutPngChunk(&out, "IDAT", data.data(), data.size());
    PutPngChunk(&out, "IEND", NULL, 0);
    return out;
}

Bytes ClaimingJpeg(int width, int height, int components, bool progressive, size_t dataBytes)
{
    Bytes out = {0xFF, 0xD8};
    Bytes quant = {0};
    quant.insert(quant.end(), 64, 1);
    Segment(&out, 0xDB, quant);
    Segment(&out, progressive ? 0xC2 : 0xC0, FrameData(width, height, components));
    Segment(&out, 0xC4, OneBitTable(0, 0));
    Segment(&out, 0xC4, OneBitTable(1, 0));
    Segment(&out, 0xDA, ScanData(components, progressive));
    AppendZeros(&out, dataBytes);
    Append(&out, {0xFF, 0xD9});
    return out;
}

Bytes OverflowingJpeg()
{
    Bytes out = {0xFF, 0xD8};
    // Table 0 with 16-bit steps, the first 4351.
    Bytes quant = {0x10};
    Put16(&quant, 4351);
    for (int i = 1; i < 64; i++) {
        Put16(&quant, 1);
    }
    Segment(&out, 0xDB, quant);
    Segment(&out, 0xC0, FrameData(256, 256, 1));
    // DC: 0 is category 15 (each block adds -32767 with fifteen zero
    // bits), 10 is category 0. AC: 0 is the end of the block.
    Bytes dc = {0x00, 1, 1};
    AppendZeros(&dc, 14);
    Append(&dc, {15, 0});
    Segment(&out, 0xC4, dc);
    Segment(&out, 0xC4, OneBitTable(1, 0));
    Segment(&out, 0xDA, ScanData(1, false));
    // 17 bits a block; 1024 blocks make the picture.
    AppendZeros(&out, 1024 * 17 / 8 + 1);
    Append(&out, {0xFF, 0xD9});
    return out;
}

Bytes WithEmptyScans(const Bytes& jpeg, int count)
{
    // The first scan's header, repeated with no data after it.
    size_t at = 2;
    while (at + 4 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA)) {
        at++;
    }
    size_t length = ((size_t)jpeg[at + 2] << 8) | jpeg[at + 3];
    Bytes scan(jpeg.begin() + at, jpeg.begin() + at + 2 + length);
    Bytes out(jpeg.begin(), jpeg.end() - 2);
    for (int i = 0; i < count; i++) {
        out.insert(out.end(), scan.begin(), scan.end());
    }
    Append(&out, {0xFF, 0xD9});
    return out;
}

Bytes CutInHalf(const Bytes& jpeg)
{
    Bytes out(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    Append(&out, {0xFF, 0xD9});
    return out;
}

Bytes GifWithoutFrame(int width, int height)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Append(&out, {(uint8_t)width, (uint8_t)(width >> 8), (uint8_t)height,
                           (uint8_t)(height >> 8), 0, 0, 0, ';'});
    return out;
}

std::vector<HostilePicture> SmallHostilePictures()
{
    return {
        {"progressive_cmyk_18900.jpg", ClaimingJpeg(18900, 18900, 4, true, 16)},
        {"baseline_cmyk_18900.jpg", ClaimingJpeg(18900, 18900, 4, false, 16)},
        {"progressive_colour_18900.jpg", ClaimingJpeg(18900, 18900, 3, true, 16)},
        {"overflowing.jpg", OverflowingJpeg()},
        {"claims_in_few_bytes.jpg", ClaimingJpeg(512, 512, 3, true, 200)},
        {"no_frame_16384.gif", GifWithoutFrame(16384, 16384)},
        {"empty_scans.jpg", WithEmptyScans(ClaimingJpeg(64, 64, 3, false, 64), 600)},
        {"zero_rgb_300.png", ZeroPng(300, 300, 2, 8)},
    };
}
