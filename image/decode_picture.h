// Decoding a picture file's bytes with stb's image reader: PNG, JPEG, BMP,
// TGA and the first frame of a GIF, into plain RGB rows. The picture's size
// is read from its header and checked before anything is decoded, and a
// picture whose data ends before its pixels do is refused, not padded.
#ifndef HM_IMAGE_DECODE_PICTURE_H
#define HM_IMAGE_DECODE_PICTURE_H

#include <stddef.h>
#include <stdint.h>

// A decoded picture larger than this is refused from its header.
const uint64_t kMaxDecodedPictureBytes = (uint64_t)1 << 30;

// A decoded picture: 3 bytes (red, green, blue) per pixel, rows packed, the
// top row first. `rgb` is the caller's to free with FreePicturePixels.
struct PicturePixels {
    int width;
    int height;
    unsigned char* rgb;
};

enum PictureDecodeResult {
    kPictureDecoded = 0,
    kPictureEmpty,      // no bytes at all
    kPictureUnknown,    // no PNG, JPEG, BMP, TGA or GIF header, or a broken one
    kPictureTooLarge,   // decoded, it would take more than kMaxDecodedPictureBytes
    kPictureDamaged,    // the data is broken or ends too soon
    kPictureNoMemory,
};

// Reads the picture's width and height from its header, without decoding;
// kPictureDecoded when it could be decoded within the limit.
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
