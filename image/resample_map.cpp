// The resampling into the map, with stb's image resizer (the v1 interface,
// stbir_resize_subpixel: a scale and an offset per axis, in output pixels
// per input pixel).
//
// The filter is chosen per axis, by whether that axis shrinks or grows:
// - shrinking: Mitchell-Netravali (B = C = 1/3). The resizer widens the
//   filter by the shrink factor, so it averages every picture pixel that
//   falls into a map pixel and fine detail does not alias into moire;
//   among the cubic filters it is the usual compromise between blur and
//   ringing around sharp lines such as a map's roads and borders.
// - growing: Catmull-Rom, the interpolating cubic: smooth between picture
//   pixels (no blocks or stair steps, unlike box or nearest neighbour), yet
//   it passes through every picture pixel and keeps edges sharper than the
//   B-spline or Mitchell would.
// Values are filtered in linear light (the sRGB curve undone and redone),
// so thin bright or dark lines keep their brightness when shrunk. Beyond
// the picture's edge the edge pixels are repeated, so the map pixels along
// the edge are not darkened by what lies outside.
#include "image/resample_map.h"

#include <math.h>
#include <string.h>

#include <stdlib.h>

// The resizer takes its memory in one block, through this.
static void* LimitedResizerAlloc(size_t size)
{
    return size <= kMaxResamplerBytes ? malloc(size) : NULL;
}

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STBIR_MALLOC(size, context) ((void)(context), LimitedResizerAlloc(size))
#define STBIR_FREE(block, context) ((void)(context), free(block))
#include <stb/stb_image_resize.h>

static const double kWorldExtent = kMapWorldHigh - kMapWorldLow;

// Map pixels per picture pixel on x, and the map column (in pixels, from the
// map's left edge) where the picture's left edge lies; likewise on y, with
// rows from the map's top.
struct MapPlacement {
    double scaleX;
    double offsetX;
    double scaleY;
    double offsetY;
};

static MapPlacement PlaceOnMap(const MapCalibration* calibration, int side)
{
    double pixelsPerWorld = side / kWorldExtent;
    MapPlacement place;
    place.scaleX = calibration->scaleX * pixelsPerWorld;
    place.offsetX = (calibration->offsetX - kMapWorldLow) * pixelsPerWorld;
    place.scaleY = -calibration->scaleY * pixelsPerWorld;
    place.offsetY = (kMapWorldHigh - calibration->offsetY) * pixelsPerWorld;
    return place;
}

// The map pixels [*first, *end) whose centres (i + 0.5) lie in [low, high).
static void CoveredRange(double low, double high, int side, int* first, int* end)
{
    double from = ceil(low - 0.5);
    double to = ceil(high - 0.5);
    *first = (int)fmax(0.0, fmin(from, (double)side));
    *end = (int)fmax(0.0, fmin(to, (double)side));
}

MapCoverage CoveredMapPixels(const MapCalibration* calibration, int width, int height, int side)
{
    MapPlacement place = PlaceOnMap(calibration, side);
    MapCoverage coverage;
    CoveredRange(place.offsetX, place.offsetX + place.scaleX * width, side, &coverage.left,
                 &coverage.right);
    CoveredRange(place.offsetY, place.offsetY + place.scaleY * height, side, &coverage.top,
                 &coverage.bottom);
    return coverage;
}

void MapPixelCentre(int side, int column, int row, double* worldX, double* worldY)
{
    double worldPerPixel = kWorldExtent / side;
    *worldX = kMapWorldLow + (column + 0.5) * worldPerPixel;
    *worldY = kMapWorldHigh - (row + 0.5) * worldPerPixel;
}

static stbir_filter FilterFor(double scale)
{
    return scale >= 1.0 ? STBIR_FILTER_CATMULLROM : STBIR_FILTER_MITCHELL;
}

static void FillNeutral(unsigned char* rows, int side)
{
    size_t pixels = (size_t)side * (size_t)side;
    for (size_t i = 0; i < pixels; i++) {
        memcpy(rows + 3 * i, kNeutralMapColor, 3);
    }
}

int ResampleIntoMap(const PicturePixels* picture, const MapCalibration* calibration, int side,
                    unsigned char* rows)
{
    MapCoverage coverage = CoveredMapPixels(calibration, picture->width, picture->height, side);
    int coveredWidth = coverage.right - coverage.left;
    int coveredHeight = coverage.bottom - coverage.top;
    if (coveredWidth < side || coveredHeight < side) {
        FillNeutral(rows, side);
    }
    if (coveredWidth <= 0 || coveredHeight <= 0) {
        return 1;
    }
    MapPlacement place = PlaceOnMap(calibration, side);
    int rowBytes = side * 3;
    unsigned char* block = rows + (size_t)coverage.top * rowBytes + (size_t)coverage.left * 3;
    // The resizer maps input x to output x * scale - shift, counted from
    // the block's corner.
    float shiftX = (float)(coverage.left - place.offsetX);
    float shiftY = (float)(coverage.top - place.offsetY);
    return stbir_resize_subpixel(picture->rgb, picture->width, picture->height,
                                 picture->width * 3, block, coveredWidth, coveredHeight, rowBytes,
                                 STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0,
                                 STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, FilterFor(place.scaleX),
                                 FilterFor(place.scaleY), STBIR_COLORSPACE_SRGB, NULL,
                                 (float)place.scaleX, (float)place.scaleY, shiftX, shiftY);
}
