// The picture decoder: the format is told by the file's first bytes, its
// header read by the format's own file, the limits applied here, and the
// delivered pixels brought to RGB over the background.
#include "image/decode_picture.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "image/picture_formats.h"

static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

static PictureFormat FormatOf(const unsigned char* bytes, size_t size)
{
    if (size >= 8 && memcmp(bytes, kPngSignature, 8) == 0) {
        return kFormatPng;
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return kFormatJpeg;
    }
    // BMP, TGA (which has no signature) and GIF are told apart by stb.
    return kFormatUnknown;
}

// Pixels as the decoder hands them, before four channels shrink to three. The product is taken in
// 64 bits because 65535 × 65535 × 4 (about 17.2e9) would overflow a 32-bit value.
static uint64_t DeliveredBytes(const PictureHeader* header)
{
    return (uint64_t)header->width * (uint64_t)header->height * (uint64_t)header->channels;
}

static PictureDecodeResult ReadHeader(const unsigned char* bytes, size_t size,
                                      PictureHeader* header)
{
    // Zeroing first means any field a format reader leaves unset reads as 0, so a failed read
    // reports a width and height of 0.
    memset(header, 0, sizeof *header);
    if (size == 0) {
        return kPictureEmpty;
    }
    // The decoders count bytes in an int; a file that large is far past the limit.
    if (size > (size_t)INT_MAX) {
        return kPictureTooLarge;
    }
    PictureDecodeResult result = kPictureUnknown;
    switch (FormatOf(bytes, size)) {
    case kFormatPng:
        result = ReadPngHeader(bytes, size, header);
        break;
    case kFormatJpeg:
        result = ReadJpegHeader(bytes, size, header);
        break;
    default:
        result = ReadStbHeader(bytes, size, header);
        break;
    }
    // A reader that reports success but gives no size is turned into kPictureUnknown. A reader's
    // own refusal, such as kPictureCutShort, keeps its reason.
    if (header->width <= 0 || header->height <= 0) {
        header->width = 0;
        header->height = 0;
        return result == kPictureDecoded ? kPictureUnknown : result;
    }
    // The size is told even when the picture is refused for another reason.
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
        return kPictureSideTooLong;
    }
    // This counts 16-bit samples at full width even though DeliveredBytes does not. For example,
    // 20000 × 20000 pixels with alpha and 16-bit samples gives 4e8 × 4 × 2 = 3.2e9 bytes, which is
    // over the limit.
    uint64_t decoded = (uint64_t)header->width * (uint64_t)header->height *
                       (uint64_t)(header->channels == 4 ? 4 : 3) *
                       (uint64_t)(header->bytesPerSample == 2 ? 2 : 1);
    if (decoded > kMaxDecodedPictureBytes) {
        return kPictureTooLarge;
    }
    // The memory sum is checked only once the reader has accepted the header. It adds the file's
    // bytes, the delivered pixels and the decoder's buffers.
    if (result == kPictureDecoded &&
        size + DeliveredBytes(header) + header->decoderBytes > kMaxPictureMemoryBytes) {
        return kPictureTooMuchMemory;
    }
    return result;
}

PictureDecodeResult ReadPictureHeader(const unsigned char* bytes, size_t size,
                                      PictureSize* picture)
{
    PictureHeader header;
    PictureDecodeResult result = ReadHeader(bytes, size, &header);
    // The size is copied even on failure, so the caller sees whatever the header gave.
    picture->width = header.width;
    picture->height = header.height;
    picture->decodedBytes = DeliveredBytes(&header);
    picture->decoderBytes = header.decoderBytes;
    return result;
}

PictureDecodeResult ReadPictureSize(const unsigned char* bytes, size_t size, int* width,
                                    int* height)
{
    PictureSize picture;
    PictureDecodeResult result = ReadPictureHeader(bytes, size, &picture);
    *width = picture.width;
    *height = picture.height;
    return result;
}

// Four-channel pixels into three, over the background, in place: each
// pixel's three bytes land at or before where its four were read.
static void LayOverBackground(unsigned char* pixels, size_t count,
                              const unsigned char background[3])
{
    // The write for pixel i starts at 3i and the read starts at 4i, so the writes never overtake
    // bytes not yet read. Pixel 0's alpha is read before its own bytes are overwritten.
    for (size_t i = 0; i < count; i++) {
        const unsigned char* in = pixels + 4 * i;
        unsigned alpha = in[3];
        // Adding 127 before dividing by 255 rounds to nearest. Alpha 255 keeps the pixel and alpha
        // 0 gives the background. For example, a value of 200 at alpha 128 over 0 gives (25600 +
        // 127) / 255 = 100.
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
    // Cleared before anything else, so every early return leaves rgb NULL. The width and height
    // below are set even when the header is refused.
    picture->rgb = NULL;
    PictureHeader header;
    PictureDecodeResult result = ReadHeader(bytes, size, &header);
    picture->width = header.width;
    picture->height = header.height;
    if (result != kPictureDecoded) {
        return result;
    }
    unsigned char* pixels = NULL;
    // The branch is chosen by the format the header reader recorded, which separates BMP, TGA and
    // GIF where FormatOf cannot.
    switch (header.format) {
    case kFormatPng:
        result = DecodePng(bytes, size, &header, &pixels);
        break;
    case kFormatJpeg:
        result = DecodeJpeg(bytes, size, &header, &pixels);
        break;
    default:
        result = DecodeStb(bytes, size, &header, &pixels);
        break;
    }
    if (result != kPictureDecoded) {
        // A failed decoder may still hand back a block. free does nothing with NULL.
        free(pixels);
        return result;
    }
    if (header.channels == 4) {
        // The block keeps its four-byte-a-pixel allocation. After blending, only the first 3 ×
        // width × height bytes are the picture.
        LayOverBackground(pixels, (size_t)header.width * (size_t)header.height, background);
    }
    picture->rgb = pixels;
    return kPictureDecoded;
}

void FreePicturePixels(PicturePixels* picture)
{
    free(picture->rgb);
    // Resetting the pointer makes a second call free nothing.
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
        return "the picture's data is damaged";
    case kPictureNoMemory:
        return "not enough memory to decode the picture";
    case kPictureCutShort:
        return "the picture is cut short: its data ends before its pixels do";
    case kPictureTooManyScans:
        return "the JPEG has more than 100 scans, more than any writer makes; it is damaged";
    case kPictureUnsupported:
        return "the picture uses a form of its format that is not read here: a run-length "
               "encoded BMP, or a JPEG with arithmetic coding or samples of more than 8 bits";
    case kPictureSideTooLong:
        return "the picture is too large: a side is longer than 65535 pixels";
    case kPictureNoFrame:
        return "the GIF holds no picture, only the size of its screen";
    case kPictureTooMuchMemory:
        return "the picture is too large: importing it would take more than 1.25 GiB of memory";
    }
    // This is reached for a value outside the enumeration.
    return "the picture cannot be decoded";
}
