// The map import, step by step; every step that allocates keeps what it made
// in the import record or in its own, and frees it before the next big
// allocation: the decoder's buffers are let go once the picture is decoded,
// the decoded picture once resampled. What each step will hold is known
// from the picture's header, and the import is refused before it decodes
// when the file's bytes, the picture and the larger of the decoder's
// buffers and the map's would come to more than kMaxPictureMemoryBytes.
// Nothing is shared between calls: imports may run on any thread.
#include "image/import_map.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "image/map_bmp.h"
#include "image/resample_map.h"
#include "platform/file_access.h"

// The picture file's bytes, read whole.
struct PictureFile {
    FILE* file;
    unsigned char* bytes;
    size_t size;
};

static void StartImport(MapImport* import)
{
    memset(import, 0, sizeof *import);
    import->status = kMapImported;
    import->decode = kPictureDecoded;
    import->calibration = kCalibrated;
}

static MapImportStatus ReadPictureFile(const char* path, PictureFile* picture)
{
    int64_t size = 0;
    picture->file = OpenFileForReading(path, &size);
    if (picture->file == NULL) {
        return kMapPictureNotOpened;
    }
    if (size > kMaxPictureFileBytes) {
        return kMapPictureFileTooLarge;
    }
    picture->size = (size_t)size;
    // One byte more than needed, so that an empty file still has a buffer.
    picture->bytes = (unsigned char*)malloc(picture->size + 1);
    if (picture->bytes == NULL) {
        return kMapNoMemory;
    }
    size_t done = 0;
    while (done < picture->size) {
        size_t got = fread(picture->bytes + done, 1, picture->size - done, picture->file);
        if (got == 0) {
            return kMapPictureNotRead;
        }
        done += got;
    }
    return kMapImported;
}

static CalibrationResult Calibrate(const MapImportRequest* request, int width, int height,
                                   MapCalibration* calibration)
{
    switch (request->source) {
    case kCalibrateByWorld:
        return CalibrateFromWorld(&request->world, width, height, calibration);
    case kCalibrateByReferences:
        return CalibrateFromReferences(request->references, width, height, calibration);
    case kCalibrateAsSquare:
        break;
    }
    return CalibrateSquare(width, height, calibration);
}

int ImportMapBytes(const unsigned char* bytes, size_t size, const MapImportRequest* request,
                   MapImport* import)
{
    StartImport(import);
    PictureSize picture = {0, 0, 0, 0};
    import->decode = ReadPictureHeader(bytes, size, &picture);
    import->pictureWidth = picture.width;
    import->pictureHeight = picture.height;
    if (import->decode != kPictureDecoded) {
        import->status = kMapPictureRefused;
        return 0;
    }
    // A calibration that cannot work is told before the picture is decoded.
    import->calibration =
        Calibrate(request, import->pictureWidth, import->pictureHeight, &import->used);
    if (import->calibration != kCalibrated) {
        import->status = kMapCalibrationRefused;
        return 0;
    }
    import->side = request->side != 0 ? request->side : ChooseMapSide(&import->used);
    uint64_t mapBytes = MapBmpSize(import->side) + kMaxResamplerBytes;
    uint64_t besides = picture.decoderBytes > mapBytes ? picture.decoderBytes : mapBytes;
    if (size + picture.decodedBytes + besides > kMaxPictureMemoryBytes) {
        import->decode = kPictureTooMuchMemory;
        import->status = kMapPictureRefused;
        return 0;
    }

    PicturePixels pixels = {0, 0, NULL};
    import->decode = DecodePicture(bytes, size, kNeutralMapColor, &pixels);
    if (import->decode != kPictureDecoded) {
        import->status = import->decode == kPictureNoMemory ? kMapNoMemory : kMapPictureRefused;
        return 0;
    }
    import->bmpSize = MapBmpSize(import->side);
    import->bmp = (unsigned char*)malloc(import->bmpSize);
    int resampled = import->bmp != NULL &&
                    ResampleIntoMap(&pixels, &import->used, import->side,
                                    import->bmp + kMapBmpHeaderBytes);
    FreePicturePixels(&pixels);
    if (!resampled) {
        FreeMapImport(import);
        import->status = kMapNoMemory;
        return 0;
    }
    FinishMapBmp(import->bmp, import->side);
    return 1;
}

int ImportMapPicture(const char* path, const MapImportRequest* request, MapImport* import)
{
    StartImport(import);
    PictureFile picture = {NULL, NULL, 0};
    MapImportStatus status = ReadPictureFile(path, &picture);
    if (picture.file != NULL) {
        fclose(picture.file);
    }
    int imported = 0;
    if (status == kMapImported) {
        imported = ImportMapBytes(picture.bytes, picture.size, request, import);
    } else {
        import->status = status;
    }
    free(picture.bytes);
    return imported;
}

// Why a picture of a known size is too large, or NULL for other refusals.
static const char* TooLargeWhy(PictureDecodeResult result)
{
    switch (result) {
    case kPictureTooLarge:
        return "decoded, it would take more than 1 GiB";
    case kPictureTooMuchMemory:
        return "importing it would take more than 1.25 GiB of memory";
    case kPictureSideTooLong:
        return "a side is longer than 65535 pixels";
    default:
        return NULL;
    }
}

void DescribeMapImportFailure(const MapImport* import, char* text, size_t size)
{
    switch (import->status) {
    case kMapImported:
        snprintf(text, size, "imported");
        return;
    case kMapPictureNotOpened:
        snprintf(text, size, "cannot be opened, or is not a regular file");
        return;
    case kMapPictureFileTooLarge:
        snprintf(text, size, "the file is larger than 1 GiB, too large for a picture of the map");
        return;
    case kMapPictureNotRead:
        snprintf(text, size, "the file could not be read to its end");
        return;
    case kMapPictureRefused:
        if (import->pictureWidth > 0 && TooLargeWhy(import->decode) != NULL) {
            snprintf(text, size, "the picture is %d x %d pixels: %s", import->pictureWidth,
                     import->pictureHeight, TooLargeWhy(import->decode));
        } else {
            snprintf(text, size, "%s", PictureDecodeMessage(import->decode));
        }
        return;
    case kMapCalibrationRefused:
        if (import->calibration == kCalibrationNotSquare) {
            snprintf(text, size,
                     "the picture is %d x %d pixels, not square, so it cannot be taken to show "
                     "exactly the world's -2048 to +2048; tell what it shows with "
                     "hm-package-tool map --world LEFT,BOTTOM,RIGHT,TOP or with two --ref "
                     "PX,PY=WX,WY points",
                     import->pictureWidth, import->pictureHeight);
        } else {
            snprintf(text, size, "%s", CalibrationMessage(import->calibration));
        }
        return;
    case kMapNoMemory:
        snprintf(text, size, "not enough memory to make the map");
        return;
    }
    snprintf(text, size, "cannot be made into a map");
}

void FreeMapImport(MapImport* import)
{
    free(import->bmp);
    import->bmp = NULL;
    import->bmpSize = 0;
}
