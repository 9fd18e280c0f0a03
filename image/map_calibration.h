// Where a picture of the game's world lies in the world, for turning it into
// the viewer's map: the calibration, its two directions, and the map's size.
//
// Picture coordinates run from the picture's top-left corner, x to the
// right and y down, in pixels: pixel (i, j) covers [i, i+1) x [j, j+1), so
// a whole number names a pixel's left (or top) edge and i + 0.5 its centre.
// Any point may be named, fractions included. World coordinates are the
// game's: y grows up. The map covers world -2048 to +2048 on both axes.
//
// Pure functions: no files, no state.
#ifndef HM_IMAGE_MAP_CALIBRATION_H
#define HM_IMAGE_MAP_CALIBRATION_H

// The world the map covers, from kMapWorldLow to kMapWorldHigh on each axis.
const double kMapWorldLow = -2048.0;
const double kMapWorldHigh = 2048.0;

// The map's two sides, in pixels.
const int kSmallMapSide = 2048;
const int kLargeMapSide = 4096;
// A picture this detailed or more gets the large map when no size is asked
// for: this many of its pixels span the world's 4096 units along its more
// detailed axis.
const double kLargeMapPictureDetail = 3000.0;

// A picture pixel shows at least this many world units, and at most the
// inverse; a calibration beyond is a mistake, not a map.
const double kMinWorldPerPixel = 1.0 / 64.0;
const double kMaxWorldPerPixel = 64.0;

// A picture point and the world position it shows.
struct MapReference {
    double pictureX;
    double pictureY;
    double worldX;
    double worldY;
};

// A rectangle of the world, bottom below top.
struct WorldRect {
    double left;
    double bottom;
    double right;
    double top;
};

// world x = scaleX * picture x + offsetX, and the same for y; scaleY is
// negative, as the picture's y grows down and the world's up.
struct MapCalibration {
    double scaleX;
    double offsetX;
    double scaleY;
    double offsetY;
};

enum CalibrationResult {
    kCalibrated = 0,
    kCalibrationNotSquare,      // no calibration given, and the picture is not square
    kCalibrationEmptyWorld,     // the world rectangle's left is not below its right, or ...
    kCalibrationSamePictureX,   // the two points are less than a pixel apart in x
    kCalibrationSamePictureY,
    kCalibrationSameWorldX,     // the two points show the same world x
    kCalibrationSameWorldY,
    kCalibrationMirroredX,      // the points put the picture's left at the world's right
    kCalibrationMirroredY,      // the points put the picture's top at the world's bottom
    kCalibrationScaleOutOfRange,  // a pixel would show too little or too much of the world
    kCalibrationMissesMap,      // the picture shows nothing of -2048 to +2048
};

// The calibration of a picture given none: a square picture shows exactly
// the map's world.
CalibrationResult CalibrateSquare(int width, int height, MapCalibration* calibration);

// The whole picture shows `world`: its left edge world->left, its top edge
// world->top, its right edge world->right, its bottom edge world->bottom.
CalibrationResult CalibrateFromWorld(const WorldRect* world, int width, int height,
                                     MapCalibration* calibration);

// Two picture points and the world positions they show fix the scale and
// the offset of each axis.
CalibrationResult CalibrateFromReferences(const MapReference references[2], int width,
                                          int height, MapCalibration* calibration);

// What can be told of a world rectangle or two points before the picture is
// read: empty, too close, mirrored. kCalibrated when nothing is wrong yet.
CalibrationResult CheckWorldRect(const WorldRect* world);
CalibrationResult CheckReferences(const MapReference references[2]);

void PictureToWorld(const MapCalibration* calibration, double pictureX, double pictureY,
                    double* worldX, double* worldY);
void WorldToPicture(const MapCalibration* calibration, double worldX, double worldY,
                    double* pictureX, double* pictureY);

// The world rectangle the whole picture shows.
WorldRect PictureWorldRect(const MapCalibration* calibration, int width, int height);

// The map's side when none is asked for: kLargeMapSide for a picture at
// least kLargeMapPictureDetail pixels across the world on its more detailed
// axis, else kSmallMapSide.
int ChooseMapSide(const MapCalibration* calibration);

// The program's words for a refusal: "the two --ref points ...".
const char* CalibrationMessage(CalibrationResult result);

#endif
