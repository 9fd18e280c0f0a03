// Resampling a calibrated picture into the map's square of pixels.
//
// The map is side x side pixels over world -2048 to +2048 on both axes;
// here its rows are counted from the top (world y +2048), as the picture's
// are. A map pixel whose centre the picture covers is resampled from the
// picture; every other map pixel is kNeutralMapColor.
#ifndef HM_IMAGE_RESAMPLE_MAP_H
#define HM_IMAGE_RESAMPLE_MAP_H

#include <stdint.h>

#include "image/decode_picture.h"
#include "image/map_calibration.h"

// The most the resampler may allocate: its filters' tables grow with the
// picture's sides (at most 65535 pixels), its buffers with the map's.
const uint64_t kMaxResamplerBytes = (uint64_t)64 << 20;

// The colour of the world that the picture does not show: the viewer's own
// colour for a missing map, a grey that no map drawing is mistaken for.
const unsigned char kNeutralMapColor[3] = {96, 100, 104};

// The block of map pixels whose centres lie on the picture: columns
// [left, right) and rows [top, bottom), rows counted from the top. Empty
// when right <= left or bottom <= top.
struct MapCoverage {
    int left;
    int top;
    int right;
    int bottom;
};

MapCoverage CoveredMapPixels(const MapCalibration* calibration, int width, int height, int side);

// The world position of the centre of map pixel (column, row), the row
// counted from the top.
void MapPixelCentre(int side, int column, int row, double* worldX, double* worldY);

// Fills `rows` (side x side pixels of 3 bytes, rows packed, the top row
// first) from the picture. Returns 0 when the resampler had no memory, or
// would have needed more than kMaxResamplerBytes.
int ResampleIntoMap(const PicturePixels* picture, const MapCalibration* calibration, int side,
                    unsigned char* rows);

#endif
