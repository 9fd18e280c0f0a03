// What the picture decoder knows of each format it takes, read from the
// file's headers before anything large is allocated, and the decoders
// themselves. Shared by decode_picture.cpp and the five format files; the
// import's callers use decode_picture.h.
#ifndef HM_IMAGE_PICTURE_FORMATS_H
#define HM_IMAGE_PICTURE_FORMATS_H

#include <stddef.h>
#include <stdint.h>

#include "image/decode_picture.h"

// A side longer than this is refused from the header: no map picture is
// that wide, and the resampler's tables grow with the sides.
const int kMaxPictureSide = 65535;

enum PictureFormat {
    kFormatUnknown = 0,
    kFormatPng,
    kFormatJpeg,
    kFormatBmp,
    kFormatTga,
    kFormatGif,
};

// The header's story: the size, how the decoder delivers the pixels, and
// the memory the decoder needs beside the delivered pixels.
struct PictureHeader {
    PictureFormat format;
    int width;
    int height;
    int channels;        // delivered: 3, or 4 with transparency (laid over the background)
    int bytesPerSample;  // in the file: 2 for a 16-bit PNG, else 1
    uint64_t decoderBytes;
};

// Each reads its format's header and checks that the data its pixels need
// can be in the file; kPictureUnknown when the bytes are not of the format.
PictureDecodeResult ReadPngHeader(const unsigned char* bytes, size_t size, PictureHeader* header);
PictureDecodeResult ReadJpegHeader(const unsigned char* bytes, size_t size, PictureHeader* header);
PictureDecodeResult ReadStbHeader(const unsigned char* bytes, size_t size, PictureHeader* header);

// Each decodes into a new block of width x height x header->channels bytes,
// rows packed, the top row first, and refuses any data that ends before the
// pixels do. The block is the caller's to free().
PictureDecodeResult DecodePng(const unsigned char* bytes, size_t size,
                              const PictureHeader* header, unsigned char** pixels);
PictureDecodeResult DecodeJpeg(const unsigned char* bytes, size_t size,
                               const PictureHeader* header, unsigned char** pixels);
PictureDecodeResult DecodeStb(const unsigned char* bytes, size_t size,
                              const PictureHeader* header, unsigned char** pixels);

#endif
