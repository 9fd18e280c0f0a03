// Picture signatures: PNG's eight bytes, JPEG's start of image with a
// marker, GIF's version, BMP's "BM" with a known header size, and a name
// ending in ".tga".
#include "image/picture_signature.h"

#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/file_access.h"

static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

static int StartsWith(const unsigned char* bytes, size_t size, const void* prefix, size_t length)
{
    return size >= length && memcmp(bytes, prefix, length) == 0;
}

// The info header sizes of the BMP versions: core, 3, 4 and 5, and the
// two in between that some writers use.
static int IsBmpHeaderSize(uint32_t size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 ||
           size == 124;
}

static int EndsWithTga(const char* name)
{
    size_t length = strlen(name);
    if (length < 4) {
        return 0;
    }
    const char* end = name + length - 4;
    return end[0] == '.' && tolower((unsigned char)end[1]) == 't' &&
           tolower((unsigned char)end[2]) == 'g' && tolower((unsigned char)end[3]) == 'a';
}

PictureSignature RecognisePicture(const unsigned char* bytes, size_t size, const char* fileName)
{
    if (StartsWith(bytes, size, kPngSignature, sizeof kPngSignature)) {
        return kPngPicture;
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return kJpegPicture;
    }
    if (StartsWith(bytes, size, "GIF87a", 6) || StartsWith(bytes, size, "GIF89a", 6)) {
        return kGifPicture;
    }
    if (size >= 18 && bytes[0] == 'B' && bytes[1] == 'M') {
        uint32_t headerSize = (uint32_t)bytes[14] | ((uint32_t)bytes[15] << 8) |
                              ((uint32_t)bytes[16] << 16) | ((uint32_t)bytes[17] << 24);
        if (IsBmpHeaderSize(headerSize)) {
            return kBmpPicture;
        }
    }
    if (EndsWithTga(fileName)) {
        return kTgaPicture;
    }
    return kNotAPicture;
}

PictureSignature RecognisePictureFile(const char* path)
{
    int64_t size = 0;
    FILE* file = OpenFileForReading(path, &size);
    if (file == NULL) {
        return kNotAPicture;
    }
    unsigned char bytes[kPictureSignatureBytes];
    size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    return RecognisePicture(bytes, got, path);
}
