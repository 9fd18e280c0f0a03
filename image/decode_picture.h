// Decoding a picture file's bytes into plain RGB rows: PNG (libpng), JPEG
// (libjpeg), and BMP, TGA and the first frame of a GIF (stb's reader). The
// headers are read first: a picture too large, or one whose file cannot
// hold the data its header claims, is refused before its pixels are
// allocated, and a picture whose data ends before its pixels do is refused,
// never padded. Every call stands alone, so a picture may be decoded on any
// thread.
#ifndef HM_IMAGE_DECODE_PICTURE_H
#define HM_IMAGE_DECODE_PICTURE_H

#include <stddef.h>
#include <stdint.h>

// A picture whose pixels, as the decoder delivers them, take more than this
// is refused from its header: 3 bytes a pixel, 4 with transparency, twice
// that for 16-bit samples.
const uint64_t kMaxDecodedPictureBytes = (uint64_t)1 << 30;

// The most a decoding (and the map import around it) holds at once: the
// file's bytes, the decoded pixels, and the decoder's own buffers (a
// progressive JPEG's coefficients, a GIF's screen) or, once those are let
// go, the new map and the resampler's buffers. Told from the header, before
// the pixels are allocated.
const uint64_t kMaxPictureMemoryBytes = (uint64_t)5 << 28;

// A JPEG with more scans than this is refused: writers make a few dozen at
// most, and each scan passes over the whole picture once more.
const int kMaxJpegScans = 100;

// A decoded picture: 3 bytes (red, green, blue) per pixel, rows packed, the
// top row first. `rgb` is the caller's to free with FreePicturePixels.
struct PicturePixels {
    int width;
    int height;
    unsigned char* rgb;
};

enum PictureDecodeResult {
    kPictureDecoded = 0,
    kPictureEmpty,        // no bytes at all
    kPictureUnknown,      // no PNG, JPEG, BMP, TGA or GIF header, or a broken one
    kPictureTooLarge,     // decoded, it would take more than kMaxDecodedPictureBytes
    kPictureDamaged,      // the data is broken
    kPictureNoMemory,
    kPictureCutShort,     // the data ends before the pixels do, or cannot hold them
    kPictureTooManyScans, // a JPEG of more than kMaxJpegScans scans
    kPictureUnsupported,  // a form not read: run-length encoded BMP, arithmetic or 12-bit JPEG
    kPictureSideTooLong,  // a side longer than 65535 pixels
    kPictureNoFrame,      // a GIF with a screen and no frame
    kPictureTooMuchMemory, // it would take more than kMaxPictureMemoryBytes
};

// What the header tells, for the import to weigh before it decodes.
struct PictureSize {
    int width;
    int height;
    uint64_t decodedBytes;  // the block of pixels the decoder delivers and the import keeps
    uint64_t decoderBytes;  // what the decoder holds besides, at its most
};

// Reads the picture's header, without decoding: kPictureDecoded when it
// could be decoded within the limits. The size is filled as far as the
// header was read (zeros otherwise).
PictureDecodeResult ReadPictureHeader(const unsigned char* bytes, size_t size,
                                      PictureSize* picture);

// The same, for the width and height alone.
PictureDecodeResult ReadPictureSize(const unsigned char* bytes, size_t size, int* width,
                                    int* height);

// Decodes the picture. Transparent parts are laid over `background`. On
// success *picture holds the pixels; on failure picture->rgb is NULL, and
// width and height are the header's where it could be read (0 otherwise).
PictureDecodeResult DecodePicture(const unsigned char* bytes, size_t size,
                                  const unsigned char background[3], PicturePixels* picture);

void FreePicturePixels(PicturePixels* picture);

// The program's words for why a picture was refused.
const char* PictureDecodeMessage(PictureDecodeResult result);

#endif
