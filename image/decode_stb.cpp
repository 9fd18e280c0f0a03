// BMP, TGA and a GIF's first frame through stb's reader. stb does not
// promise to be safe against hostile files, so it is given only what this
// file has checked first, from the headers and the block structure:
// - the size, as the format stores it (a top-down BMP's negative height
//   read as such; the most negative height refused);
// - that the bytes the pixels need are there (a BMP's rows, a TGA's pixels
//   or, run-length encoded, the fewest packets that can cover them, a GIF's
//   first frame whole), so nothing is allocated for data that is missing;
// - the memory stb takes: the pixels, and a GIF's screen twice more with a
//   byte of history a pixel.
// The translation unit is compiled with signed overflow defined (-fwrapv,
// see CMakeLists.txt): stb's arithmetic on hostile values may wrap, and
// wrapping gives wrong pixels at worst.
//
// The bytes reach stb through callbacks that notice a read past the end:
// stb pads a short BMP or TGA with zeros and decodes it anyway. stb refills
// its own small buffer, always the same one, where a short read is normal
// at the end of the file, and reads runs of bytes straight into a decoder's
// buffer, where any short read means the data ran out.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "image/picture_formats.h"

// Only what the importer takes from stb, and no file access of its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 65535
#include <stb/stb_image.h>

// stb's records, palettes and buffers beside the pixels.
static const uint64_t kStbFixedBytes = (uint64_t)1 << 20;

static uint32_t Little16(const unsigned char* bytes)
{
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8);
}

static uint32_t Little32(const unsigned char* bytes)
{
    return Little16(bytes) | (Little16(bytes + 2) << 16);
}

// A BMP's size, and whether its rows are all in the file.
static PictureDecodeResult CheckBmp(const unsigned char* bytes, size_t size,
                                    PictureHeader* header)
{
    if (size < 14 + 16) {
        return kPictureUnknown;
    }
    uint32_t infoSize = Little32(bytes + 14);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = Little16(bytes + 18);
        height = Little16(bytes + 20);
        bitCount = Little16(bytes + 24);
    } else {
        if (size < 14 + 20) {
            return kPictureUnknown;
        }
        width = (int32_t)Little32(bytes + 18);
        height = (int32_t)Little32(bytes + 22);
        bitCount = Little16(bytes + 28);
        compression = Little32(bytes + 30);
    }
    // stb takes the absolute value of an int: the most negative one has none.
    if (height == INT32_MIN || width <= 0 || height == 0) {
        return kPictureUnknown;
    }
    int64_t rows = height < 0 ? -height : height;
    header->width = (int)width;
    header->height = (int)rows;
    if (width > kMaxPictureSide || rows > kMaxPictureSide) {
        return kPictureDecoded;  // refused for its size by the caller
    }
    if (compression == 1 || compression == 2) {
        return kPictureUnsupported;
    }
    uint64_t rowBytes = ((uint64_t)width * bitCount + 31) / 32 * 4;
    uint64_t lastRow = ((uint64_t)width * bitCount + 7) / 8;
    uint64_t offset = Little32(bytes + 10);
    // The last row may lack its padding.
    if (offset + rowBytes * (uint64_t)(rows - 1) + lastRow > size) {
        return kPictureCutShort;
    }
    header->decoderBytes = kStbFixedBytes;
    return kPictureDecoded;
}

static int IsRunLengthTga(const unsigned char* bytes)
{
    return bytes[2] >= 9;
}

// A TGA's pixels, or the fewest run-length packets that could cover them.
static PictureDecodeResult CheckTga(const unsigned char* bytes, size_t size, int channels,
                                    PictureHeader* header)
{
    if (size < 18) {
        return kPictureUnknown;
    }
    header->width = (int)Little16(bytes + 12);
    header->height = (int)Little16(bytes + 14);
    uint64_t pixels = (uint64_t)header->width * (uint64_t)header->height;
    uint64_t pixelBytes = ((uint64_t)bytes[16] + 7) / 8;
    uint64_t palette = bytes[1] == 1 ? Little16(bytes + 5) * (((uint64_t)bytes[7] + 7) / 8) : 0;
    uint64_t data = IsRunLengthTga(bytes) ? (pixels + 127) / 128 * (1 + pixelBytes)
                                          : pixels * pixelBytes;
    if (18 + (uint64_t)bytes[0] + palette + data > size) {
        return kPictureCutShort;
    }
    // stb decodes into a block of its own channels and converts from it.
    header->decoderBytes = kStbFixedBytes + pixels * (uint64_t)(channels < 3 ? 3 : channels);
    return kPictureDecoded;
}

// Past a run of GIF sub-blocks from `at`: the index after the empty one
// that ends them, with the bytes they hold, or 0 when the file ends first.
static size_t SkipSubBlocks(const unsigned char* bytes, size_t size, size_t at, uint64_t* held)
{
    while (at < size) {
        size_t length = bytes[at];
        at++;
        if (length == 0) {
            return at;
        }
        if (size - at < length) {
            return 0;
        }
        *held += length;
        at += length;
    }
    return 0;
}

// LZW: a code of at least three bits brings at most 4096 pixels.
static const uint64_t kLzwPixelsPerBit = 4096 / 3 + 1;

// A GIF's screen, and its first frame, whole, inside the screen and with
// data enough for its pixels.
static PictureDecodeResult CheckGif(const unsigned char* bytes, size_t size,
                                    PictureHeader* header)
{
    if (size < 13) {
        return kPictureUnknown;
    }
    header->width = (int)Little16(bytes + 6);
    header->height = (int)Little16(bytes + 8);
    uint64_t screen = (uint64_t)header->width * (uint64_t)header->height;
    // stb keeps the screen's pixels, its background as many again, and a
    // byte of history a pixel, beside the pixels it delivers.
    header->decoderBytes = kStbFixedBytes + screen * 5;
    size_t at = 13;
    if (bytes[10] & 0x80) {
        at += 3 * ((size_t)2 << (bytes[10] & 7));
    }
    while (at < size) {
        unsigned char block = bytes[at++];
        if (block == ';') {
            return kPictureNoFrame;
        }
        if (block == '!') {
            uint64_t held = 0;
            if (at >= size || (at = SkipSubBlocks(bytes, size, at + 1, &held)) == 0) {
                return kPictureCutShort;
            }
            continue;
        }
        if (block != ',') {
            return kPictureDamaged;
        }
        if (size - at < 9) {
            return kPictureCutShort;
        }
        uint64_t left = Little16(bytes + at);
        uint64_t top = Little16(bytes + at + 2);
        uint64_t width = Little16(bytes + at + 4);
        uint64_t height = Little16(bytes + at + 6);
        unsigned char flags = bytes[at + 8];
        at += 9;
        if (left + width > (uint64_t)header->width || top + height > (uint64_t)header->height) {
            return kPictureDamaged;
        }
        if (flags & 0x80) {
            at += 3 * ((size_t)2 << (flags & 7));
        }
        uint64_t held = 0;
        if (at >= size || SkipSubBlocks(bytes, size, at + 1, &held) == 0) {
            return kPictureCutShort;
        }
        if (width * height > held * 8 * kLzwPixelsPerBit) {
            return kPictureCutShort;
        }
        return kPictureDecoded;
    }
    return kPictureCutShort;
}

PictureDecodeResult ReadStbHeader(const unsigned char* bytes, size_t size, PictureHeader* header)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, (int)size, &width, &height, &channels)) {
        // Too large for stb's own limit, or not of its formats: the size is
        // told where the header gives it.
        if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
            PictureDecodeResult bmp = CheckBmp(bytes, size, header);
            if (header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
                header->format = kFormatBmp;
                header->channels = 3;
                header->bytesPerSample = 1;
                return kPictureDecoded;
            }
            header->width = 0;
            header->height = 0;
            return bmp == kPictureUnsupported ? bmp : kPictureUnknown;
        }
        return kPictureUnknown;
    }
    header->bytesPerSample = 1;
    header->channels = channels == 2 || channels == 4 ? 4 : 3;
    if (size >= 6 && (memcmp(bytes, "GIF87a", 6) == 0 || memcmp(bytes, "GIF89a", 6) == 0)) {
        header->format = kFormatGif;
        header->channels = 4;  // a frame may have a transparent colour
        return CheckGif(bytes, size, header);
    }
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        header->format = kFormatBmp;
        return CheckBmp(bytes, size, header);
    }
    header->format = kFormatTga;
    return CheckTga(bytes, size, channels, header);
}

// The bytes as stb's reader sees them through its callbacks.
struct PictureStream {
    const unsigned char* bytes;
    size_t size;
    size_t position;
    const char* refillBuffer;  // stb's own buffer: the target of its first read
    int readPastEnd;           // the reader wanted bytes after the last one
};

static int ReadStream(void* user, char* data, int size)
{
    PictureStream* stream = (PictureStream*)user;
    if (size <= 0) {
        return 0;
    }
    if (stream->refillBuffer == NULL) {
        stream->refillBuffer = data;
    }
    size_t left = stream->size - stream->position;
    size_t count = (size_t)size < left ? (size_t)size : left;
    if (count == 0 || (count < (size_t)size && data != stream->refillBuffer)) {
        stream->readPastEnd = 1;
    }
    memcpy(data, stream->bytes + stream->position, count);
    stream->position += count;
    return (int)count;
}

// A skip past the end is no read: a BMP's last row may lack its padding.
static void SkipStream(void* user, int count)
{
    PictureStream* stream = (PictureStream*)user;
    if (count < 0) {
        size_t back = (size_t)-(long long)count;
        stream->position = back > stream->position ? 0 : stream->position - back;
        return;
    }
    size_t left = stream->size - stream->position;
    stream->position += (size_t)count < left ? (size_t)count : left;
}

static int StreamAtEnd(void* user)
{
    PictureStream* stream = (PictureStream*)user;
    return stream->position >= stream->size;
}

PictureDecodeResult DecodeStb(const unsigned char* bytes, size_t size,
                              const PictureHeader* header, unsigned char** pixels)
{
    *pixels = NULL;
    PictureStream stream = {bytes, size, 0, NULL, 0};
    const stbi_io_callbacks callbacks = {ReadStream, SkipStream, StreamAtEnd};
    int width = 0;
    int height = 0;
    int inFile = 0;
    unsigned char* decoded =
        stbi_load_from_callbacks(&callbacks, &stream, &width, &height, &inFile, header->channels);
    if (decoded == NULL) {
        const char* reason = stbi_failure_reason();
        if (reason != NULL && strcmp(reason, "outofmem") == 0) {
            return kPictureNoMemory;
        }
        return stream.readPastEnd ? kPictureCutShort : kPictureDamaged;
    }
    if (stream.readPastEnd || width != header->width || height != header->height) {
        stbi_image_free(decoded);
        return stream.readPastEnd ? kPictureCutShort : kPictureDamaged;
    }
    *pixels = decoded;
    return kPictureDecoded;
}
