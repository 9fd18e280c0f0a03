// What a file's first bytes say it is, for telling a dropped picture from a
// dropped savegame before either is read as a whole.
#ifndef HM_IMAGE_PICTURE_SIGNATURE_H
#define HM_IMAGE_PICTURE_SIGNATURE_H

#include <stddef.h>

enum PictureSignature {
    kNotAPicture = 0,
    kPngPicture,
    kJpegPicture,
    kGifPicture,
    kBmpPicture,
    kTgaPicture,  // TGA has no signature: known by its name alone
};

// The bytes to pass: enough for every signature.
const size_t kPictureSignatureBytes = 18;

// `bytes` are the file's first `size` bytes (fewer when the file is
// shorter), `fileName` its name or path. A BMP's "BM" counts only when a
// header size the BMP formats use follows, so a file that merely begins
// with the two letters is not taken for a picture.
PictureSignature RecognisePicture(const unsigned char* bytes, size_t size, const char* fileName);

// Reads the first bytes of the file at `path` (never waiting on what is not
// a regular file) and recognises them; kNotAPicture when it cannot be read.
PictureSignature RecognisePictureFile(const char* path);

#endif
