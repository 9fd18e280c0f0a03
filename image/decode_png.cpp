// PNG through libpng. The header and the chunk list are read here first:
// the size and colour type from IHDR, transparency from tRNS, and the
// length of the compressed data, which deflate cannot expand more than
// about 1032 times; a picture that needs more rows than its data can hold
// is cut short, told before anything is allocated.
//
// libpng then reads from the bytes in memory, its every allocation held
// to what the header allows, and reports errors through a long jump to
// DecodePng: nothing between the jump and its target owns anything but
// the blocks that the one record below holds.
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include <png.h>

#include "image/picture_formats.h"

// Deflate's largest expansion: 258 bytes from a code of about two bits.
static const uint64_t kDeflateExpansion = 1032;
// A text or profile chunk may take this much; a picture's ancillary chunks
// hold far less.
static const png_alloc_size_t kPngChunkLimit = (png_alloc_size_t)8 << 20;
// libpng's own records, its inflater and its chunk buffer.
static const uint64_t kPngFixedBytes = (uint64_t)kPngChunkLimit + ((uint64_t)2 << 20);

static uint32_t BigEndian32(const unsigned char* bytes)
{
    return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) |
           bytes[3];
}

static int ValidDepth(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    }
    return 0;
}

// libpng's row buffers: the raw row with its filter byte, the previous one,
// and the row it transforms into, each at most 8 bytes a pixel.
static uint64_t LibpngBytes(int width)
{
    return 4 * ((uint64_t)width * 8 + 64) + kPngFixedBytes;
}

PictureDecodeResult ReadPngHeader(const unsigned char* bytes, size_t size, PictureHeader* header)
{
    if (size < 33 || BigEndian32(bytes + 8) != 13 || memcmp(bytes + 12, "IHDR", 4) != 0) {
        return kPictureUnknown;
    }
    uint32_t width = BigEndian32(bytes + 16);
    uint32_t height = BigEndian32(bytes + 20);
    int depth = bytes[24];
    int colourType = bytes[25];
    int interlace = bytes[28];
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu ||
        !ValidDepth(colourType, depth) || bytes[26] != 0 || bytes[27] != 0 || interlace > 1) {
        return kPictureUnknown;
    }
    header->format = kFormatPng;
    header->width = (int)width;
    header->height = (int)height;
    header->bytesPerSample = depth == 16 ? 2 : 1;
    header->channels = 3;
    if (width > (uint32_t)kMaxPictureSide || height > (uint32_t)kMaxPictureSide) {
        return kPictureDecoded;  // refused for its size by the caller
    }
    int transparent = colourType == 4 || colourType == 6;

    // The chunks up to the end: transparency, and the compressed data's length.
    uint64_t compressed = 0;
    size_t at = 8;
    while (size - at >= 12) {
        uint32_t length = BigEndian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (length > 0x7FFFFFFFu) {
            return kPictureDamaged;
        }
        if (memcmp(type, "IDAT", 4) == 0) {
            compressed += length;
        } else if (memcmp(type, "tRNS", 4) == 0) {
            transparent = 1;
        } else if (memcmp(type, "IEND", 4) == 0) {
            break;
        }
        if (size - at - 12 < length) {
            break;
        }
        at += 12 + (size_t)length;
    }
    header->channels = transparent ? 4 : 3;

    // Each row: a filter byte and its samples, packed to whole bytes.
    int samples = colourType == 2 ? 3 : colourType == 6 ? 4 : colourType == 4 ? 2 : 1;
    uint64_t rowBytes = ((uint64_t)width * samples * depth + 7) / 8;
    uint64_t raw = (uint64_t)height * (1 + rowBytes);
    if (raw > compressed * kDeflateExpansion + 64) {
        return kPictureCutShort;
    }
    header->decoderBytes = LibpngBytes(header->width) +
                           (interlace ? (uint64_t)header->height * sizeof(png_bytep) : 0);
    return kPictureDecoded;
}

// Everything one decoding owns, in one record, for the one path out.
struct PngDecoding {
    const unsigned char* bytes;
    size_t size;
    size_t position;
    int cutShort;                // libpng wanted bytes after the last one
    uint64_t allowed;            // what libpng may allocate
    uint64_t allocated;
    PictureDecodeResult failure; // why the jump was taken
    jmp_buf jump;
    png_structp png;
    png_infop info;
    unsigned char* pixels;
    png_bytep* rows;
};

// Every block libpng takes is counted, with its size kept before it.
static png_voidp LimitedMalloc(png_structp png, png_alloc_size_t size)
{
    PngDecoding* decoding = (PngDecoding*)png_get_mem_ptr(png);
    if (decoding->allocated + 16 > decoding->allowed ||
        size > decoding->allowed - decoding->allocated - 16) {
        decoding->failure = kPictureTooLarge;
        return NULL;
    }
    unsigned char* block = (unsigned char*)malloc(size + 16);
    if (block == NULL) {
        decoding->failure = kPictureNoMemory;
        return NULL;
    }
    memcpy(block, &size, sizeof size);
    decoding->allocated += size + 16;
    return block + 16;
}

static void LimitedFree(png_structp png, png_voidp pointer)
{
    if (pointer == NULL) {
        return;
    }
    PngDecoding* decoding = (PngDecoding*)png_get_mem_ptr(png);
    unsigned char* block = (unsigned char*)pointer - 16;
    png_alloc_size_t size = 0;
    memcpy(&size, block, sizeof size);
    decoding->allocated -= size + 16;
    free(block);
}

static void ReadBytes(png_structp png, png_bytep data, size_t length)
{
    PngDecoding* decoding = (PngDecoding*)png_get_io_ptr(png);
    if (decoding->size - decoding->position < length) {
        decoding->cutShort = 1;
        png_error(png, "cut short");
    }
    memcpy(data, decoding->bytes + decoding->position, length);
    decoding->position += length;
}

static void FailWithJump(png_structp png, png_const_charp message)
{
    (void)message;
    PngDecoding* decoding = (PngDecoding*)png_get_error_ptr(png);
    longjmp(decoding->jump, 1);
}

// Warnings are about what libpng fixed or left out (a bad CRC of a text
// chunk); the pixels are still whole.
static void IgnoreWarning(png_structp png, png_const_charp message)
{
    (void)png;
    (void)message;
}

// The part that may jump: every step after setjmp works through the record,
// and what it made is released by the caller.
static PictureDecodeResult ReadPixels(PngDecoding* d, const PictureHeader* header)
{
    if (setjmp(d->jump) != 0) {
        if (d->cutShort) {
            return kPictureCutShort;
        }
        return d->failure != kPictureDecoded ? d->failure : kPictureDamaged;
    }
    d->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, d, FailWithJump, IgnoreWarning, d,
                                      LimitedMalloc, LimitedFree);
    if (d->png == NULL) {
        return kPictureNoMemory;
    }
    d->info = png_create_info_struct(d->png);
    if (d->info == NULL) {
        return kPictureNoMemory;
    }
    png_set_user_limits(d->png, (png_uint_32)kMaxPictureSide, (png_uint_32)kMaxPictureSide);
    png_set_chunk_malloc_max(d->png, kPngChunkLimit);
    png_set_chunk_cache_max(d->png, 256);
    png_set_read_fn(d->png, d, ReadBytes);
    png_read_info(d->png, d->info);
    if ((int)png_get_image_width(d->png, d->info) != header->width ||
        (int)png_get_image_height(d->png, d->info) != header->height) {
        return kPictureDamaged;
    }
    // Palette and small greys to 8-bit samples, a colour key to alpha,
    // 16-bit samples rounded to 8, grey to RGB.
    png_set_expand(d->png);
    png_set_scale_16(d->png);
    png_set_gray_to_rgb(d->png);
    int passes = png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    int channels = png_get_channels(d->png, d->info);
    if (channels != header->channels ||
        png_get_rowbytes(d->png, d->info) != (size_t)header->width * channels) {
        return kPictureDamaged;
    }
    size_t rowBytes = (size_t)header->width * channels;
    d->pixels = (unsigned char*)malloc(rowBytes * (size_t)header->height);
    if (d->pixels == NULL) {
        return kPictureNoMemory;
    }
    if (passes > 1) {
        d->rows = (png_bytep*)malloc(sizeof(png_bytep) * (size_t)header->height);
        if (d->rows == NULL) {
            return kPictureNoMemory;
        }
        for (int y = 0; y < header->height; y++) {
            d->rows[y] = d->pixels + rowBytes * (size_t)y;
        }
        png_read_image(d->png, d->rows);
    } else {
        for (int y = 0; y < header->height; y++) {
            png_read_row(d->png, d->pixels + rowBytes * (size_t)y, NULL);
        }
    }
    // The chunks after the data, to the end: a file cut there is cut short.
    png_read_end(d->png, NULL);
    return kPictureDecoded;
}

PictureDecodeResult DecodePng(const unsigned char* bytes, size_t size,
                              const PictureHeader* header, unsigned char** pixels)
{
    PngDecoding decoding;
    memset(&decoding, 0, sizeof decoding);
    decoding.bytes = bytes;
    decoding.size = size;
    decoding.allowed = LibpngBytes(header->width);
    decoding.failure = kPictureDecoded;
    PictureDecodeResult result = ReadPixels(&decoding, header);
    if (decoding.png != NULL) {
        png_destroy_read_struct(&decoding.png, decoding.info != NULL ? &decoding.info : NULL,
                                NULL);
    }
    free(decoding.rows);
    if (result != kPictureDecoded) {
        free(decoding.pixels);
        decoding.pixels = NULL;
    }
    *pixels = decoding.pixels;
    return result;
}
