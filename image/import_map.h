// Importing a picture of the game's world as the viewer's map: read the
// picture, calibrate it, resample it into the map's square and encode that
// as the BMP the viewer loads. The hm-package-tool map command and a picture
// dropped onto the viewer both come here; writing the result is theirs.
#ifndef HM_IMAGE_IMPORT_MAP_H
#define HM_IMAGE_IMPORT_MAP_H

#include <stddef.h>
#include <stdint.h>

#include "image/decode_picture.h"
#include "image/map_calibration.h"

// A picture file larger than this is refused before it is read.
const int64_t kMaxPictureFileBytes = (int64_t)1 << 30;

enum MapCalibrationSource {
    kCalibrateAsSquare,     // none given: a square picture shows exactly the map's world
    kCalibrateByWorld,      // the world rectangle the whole picture shows
    kCalibrateByReferences, // two picture points and the world positions they show
};

struct MapImportRequest {
    MapCalibrationSource source;
    WorldRect world;                 // for kCalibrateByWorld
    MapReference references[2];      // for kCalibrateByReferences
    int side;  // kSmallMapSide or kLargeMapSide; 0 chooses by the picture's detail
};

enum MapImportStatus {
    kMapImported = 0,
    kMapPictureNotOpened,   // cannot be opened, or is no regular file
    kMapPictureFileTooLarge,
    kMapPictureNotRead,     // a read failed or the file shrank meanwhile
    kMapPictureRefused,     // the decoder's reason is in `decode`
    kMapCalibrationRefused, // the calibration's reason is in `calibration`
    kMapNoMemory,
};

// What an import made, or why it made nothing.
struct MapImport {
    MapImportStatus status;
    PictureDecodeResult decode;
    CalibrationResult calibration;
    int pictureWidth;   // as far as the header was read
    int pictureHeight;
    MapCalibration used;
    int side;
    unsigned char* bmp;  // the map's file, bmpSize bytes; free with FreeMapImport
    size_t bmpSize;
};

// Imports the picture file at `path`. Returns 1 with the map in *import,
// else 0 with the reason; nothing is written anywhere either way.
int ImportMapPicture(const char* path, const MapImportRequest* request, MapImport* import);

// The same for a picture's bytes already in memory.
int ImportMapBytes(const unsigned char* bytes, size_t size, const MapImportRequest* request,
                   MapImport* import);

// The program's words for why an import made nothing.
void DescribeMapImportFailure(const MapImport* import, char* text, size_t size);

void FreeMapImport(MapImport* import);

#endif
