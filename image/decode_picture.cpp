// The picture decoder. stb's image reader does the decoding, limited to the
// five formats the importer takes; this file decides what it is given:
//
// - the header is read first (stbi_info_from_memory), and a picture whose
//   pixels would take more than kMaxDecodedPictureBytes is refused before
//   anything is allocated;
// - the bytes reach the reader through callbacks that notice a read past
//   the end. stb pads a short BMP or TGA with zeros and decodes it anyway;
//   here a picture whose data stops before its pixels do is damaged.
//
// A JPEG whose Huffman tables would overrun stb's (jpeg_segments.h) is
// refused as damaged before stb sees any of it.
//
// stb also allocates as the data claims: a PNG chunk's stated length, a
// compressed stream that inflates without end. Every block it asks for is
// held to what a picture of the header's size in a file of this size can
// need; a larger one is refused, and the picture is damaged.
//
// stb reads through the callbacks in two ways: it refills its own small
// buffer, always the same one, where a short read is normal at the end of
// the file (and an empty one means it wanted more), and it reads runs of
// bytes straight into a decoder's buffer, where any short read means the
// data ran out (the TGA decoder does not look at the result).
#include "image/decode_picture.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

// The largest block stb may allocate while it decodes the picture at hand,
// and whether it asked for more. The import runs on one thread.
struct DecoderAllocations {
    size_t largestBlock;
    int refused;
};

static DecoderAllocations g_allocations = {0, 0};

static const size_t kHeaderBlockLimit = (size_t)1 << 20;

static void* LimitedMalloc(size_t size)
{
    if (size > g_allocations.largestBlock) {
        g_allocations.refused = 1;
        return NULL;
    }
    return malloc(size);
}

static void* LimitedRealloc(void* block, size_t size)
{
    if (size > g_allocations.largestBlock) {
        g_allocations.refused = 1;
        return NULL;
    }
    return realloc(block, size);
}

// Only what the importer takes, and no file access of stb's own: the
// program reads its files itself. The functions stay private to this file.
#define STBI_MALLOC(size) LimitedMalloc(size)
#define STBI_REALLOC(block, size) LimitedRealloc(block, size)
#define STBI_FREE(block) free(block)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

#include "image/jpeg_segments.h"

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

// The channels to decode: four when the picture has transparency, so it can
// be laid over the background, else three.
static int ChannelsToDecode(int channelsInFile)
{
    return channelsInFile == 2 || channelsInFile == 4 ? 4 : 3;
}

static uint32_t BigEndian32(const unsigned char* bytes)
{
    return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) |
           bytes[3];
}

// stb will not tell the size of a PNG that decodes to more than 1 GiB, its
// own limit; the size is read from the PNG's first chunk here instead, so
// that such a picture is told as too large, not as unknown. 1 with the
// size when the bytes begin as a PNG does.
static int ReadPngSize(const unsigned char* bytes, size_t size, uint32_t* width,
                       uint32_t* height)
{
    static const unsigned char kStart[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (size < 24 || memcmp(bytes, kStart, sizeof kStart) != 0) {
        return 0;
    }
    *width = BigEndian32(bytes + 16);
    *height = BigEndian32(bytes + 20);
    return 1;
}

static PictureDecodeResult ReadHeader(const unsigned char* bytes, size_t size, int* width,
                                      int* height, int* channels)
{
    *width = 0;
    *height = 0;
    *channels = 0;
    if (size == 0) {
        return kPictureEmpty;
    }
    // stb counts bytes in an int; a file that large is far past the limit.
    if (size > (size_t)INT_MAX) {
        return kPictureTooLarge;
    }
    // Even reading the header may reach the tables.
    if (!JpegHuffmanTablesFit(bytes, size)) {
        return kPictureDamaged;
    }
    // Reading a header takes no more than a decoder's own record.
    g_allocations.largestBlock = kHeaderBlockLimit;
    g_allocations.refused = 0;
    int inFile = 0;
    if (!stbi_info_from_memory(bytes, (int)size, width, height, &inFile) || *width <= 0 ||
        *height <= 0) {
        *width = 0;
        *height = 0;
        uint32_t pngWidth = 0;
        uint32_t pngHeight = 0;
        // PNG's sizes go up to 2^31 - 1; at three bytes a pixel, past the limit.
        if (ReadPngSize(bytes, size, &pngWidth, &pngHeight) && pngWidth > 0 && pngHeight > 0 &&
            pngWidth <= (uint32_t)INT_MAX && pngHeight <= (uint32_t)INT_MAX &&
            (uint64_t)pngWidth * pngHeight * 3 > kMaxDecodedPictureBytes) {
            *width = (int)pngWidth;
            *height = (int)pngHeight;
            return kPictureTooLarge;
        }
        return kPictureUnknown;
    }
    *channels = ChannelsToDecode(inFile);
    uint64_t decoded = (uint64_t)*width * (uint64_t)*height * (uint64_t)*channels;
    if (decoded > kMaxDecodedPictureBytes) {
        return kPictureTooLarge;
    }
    return kPictureDecoded;
}

PictureDecodeResult ReadPictureSize(const unsigned char* bytes, size_t size, int* width,
                                    int* height)
{
    int channels = 0;
    return ReadHeader(bytes, size, width, height, &channels);
}

// Four-channel pixels into three, over the background, in place: each
// pixel's three bytes land at or before where its four were read.
static void LayOverBackground(unsigned char* pixels, size_t count,
                              const unsigned char background[3])
{
    for (size_t i = 0; i < count; i++) {
        const unsigned char* in = pixels + 4 * i;
        unsigned alpha = in[3];
        unsigned r = (in[0] * alpha + background[0] * (255 - alpha) + 127) / 255;
        unsigned g = (in[1] * alpha + background[1] * (255 - alpha) + 127) / 255;
        unsigned b = (in[2] * alpha + background[2] * (255 - alpha) + 127) / 255;
        unsigned char* out = pixels + 3 * i;
        out[0] = (unsigned char)r;
        out[1] = (unsigned char)g;
        out[2] = (unsigned char)b;
    }
}

PictureDecodeResult DecodePicture(const unsigned char* bytes, size_t size,
                                  const unsigned char background[3], PicturePixels* picture)
{
    picture->rgb = NULL;
    int channels = 0;
    PictureDecodeResult result =
        ReadHeader(bytes, size, &picture->width, &picture->height, &channels);
    if (result != kPictureDecoded) {
        return result;
    }
    // The most any decoder needs at once: the compressed data twice over (a
    // PNG's chunks are gathered in a block that doubles), and twice four
    // bytes a pixel with room for whole 16 x 16 blocks (a 16-bit PNG's
    // rows, a progressive JPEG's coefficients), and a little for tables.
    uint64_t blocks = ((uint64_t)picture->width + 16) * ((uint64_t)picture->height + 16) * 4;
    g_allocations.largestBlock = (size_t)(2 * (uint64_t)size + 2 * blocks + ((uint64_t)1 << 20));
    g_allocations.refused = 0;
    PictureStream stream = {bytes, size, 0, NULL, 0};
    const stbi_io_callbacks callbacks = {ReadStream, SkipStream, StreamAtEnd};
    int width = 0;
    int height = 0;
    int inFile = 0;
    unsigned char* pixels =
        stbi_load_from_callbacks(&callbacks, &stream, &width, &height, &inFile, channels);
    if (pixels == NULL) {
        const char* reason = stbi_failure_reason();
        int noMemory = !g_allocations.refused && reason != NULL && strcmp(reason, "outofmem") == 0;
        return noMemory ? kPictureNoMemory : kPictureDamaged;
    }
    if (stream.readPastEnd || width != picture->width || height != picture->height) {
        stbi_image_free(pixels);
        return kPictureDamaged;
    }
    if (channels == 4) {
        LayOverBackground(pixels, (size_t)width * (size_t)height, background);
    }
    picture->rgb = pixels;
    return kPictureDecoded;
}

void FreePicturePixels(PicturePixels* picture)
{
    stbi_image_free(picture->rgb);
    picture->rgb = NULL;
}

const char* PictureDecodeMessage(PictureDecodeResult result)
{
    switch (result) {
    case kPictureDecoded:
        return "decoded";
    case kPictureEmpty:
        return "the file is empty";
    case kPictureUnknown:
        return "not a PNG, JPEG, BMP, TGA or GIF picture, or its header is damaged";
    case kPictureTooLarge:
        return "the picture is too large: decoded, it would take more than 1 GiB";
    case kPictureDamaged:
        return "the picture is damaged or cut short";
    case kPictureNoMemory:
        return "not enough memory to decode the picture";
    }
    return "the picture cannot be decoded";
}
