// The calibration of an imported map picture: a scale and an offset per
// axis, from a world rectangle or two reference points, checked against
// what a map of the world can be made from.
#include "image/map_calibration.h"

#include <math.h>

// Two points closer than this in the picture fix no scale worth having.
static const double kMinReferenceDistance = 1.0;

// fabs lets the negative scaleY pass. isfinite refuses NaN and infinity, which also catches the
// division by a zero width or height in CalibrateFromWorld. For example, 4096 units over 2048
// pixels gives 2, which is kept, while 1/128 is refused.
static int ScaleInRange(double scale)
{
    double size = fabs(scale);
    return isfinite(scale) && size >= kMinWorldPerPixel && size <= kMaxWorldPerPixel;
}

// What every calibration must also be: a usable scale on both axes, and a
// picture that shows some of the map's world.
static CalibrationResult CheckAgainstMap(const MapCalibration* calibration, int width, int height)
{
    // Offsets are checked as well as scales, so every calibration returned as kCalibrated has
    // finite, nonzero scales that WorldToPicture can divide by.
    if (!ScaleInRange(calibration->scaleX) || !ScaleInRange(calibration->scaleY) ||
        !isfinite(calibration->offsetX) || !isfinite(calibration->offsetY)) {
        return kCalibrationScaleOutOfRange;
    }
    WorldRect shown = PictureWorldRect(calibration, width, height);
    // The comparisons are strict, so a picture that only touches the map's edge (for example
    // shown.right == -2048) counts as missing it. Any NaN in the rectangle also fails here.
    if (!(shown.left < kMapWorldHigh && shown.right > kMapWorldLow &&
          shown.bottom < kMapWorldHigh && shown.top > kMapWorldLow)) {
        return kCalibrationMissesMap;
    }
    return kCalibrated;
}

CalibrationResult CheckWorldRect(const WorldRect* world)
{
    // Written so that a NaN anywhere is refused too.
    if (!(world->left < world->right) || !(world->bottom < world->top)) {
        return kCalibrationEmptyWorld;
    }
    return kCalibrated;
}

CalibrationResult CheckReferences(const MapReference references[2])
{
    const MapReference* a = &references[0];
    const MapReference* b = &references[1];
    // The negated >= form refuses a NaN. Both picture distances are tested before any division, so
    // the divisors below are at least one pixel.
    if (!(fabs(b->pictureX - a->pictureX) >= kMinReferenceDistance)) {
        return kCalibrationSamePictureX;
    }
    if (!(fabs(b->pictureY - a->pictureY) >= kMinReferenceDistance)) {
        return kCalibrationSamePictureY;
    }
    // Equal world values would give a scale of 0. The negated form refuses NaN here too.
    if (!(b->worldX != a->worldX)) {
        return kCalibrationSameWorldX;
    }
    if (!(b->worldY != a->worldY)) {
        return kCalibrationSameWorldY;
    }
    // For example, points (0,0)=(-2048,2048) and (1024,1024)=(0,0) give scaleX = 2048/1024 = 2 and
    // scaleY = -2048/1024 = -2.
    double scaleX = (b->worldX - a->worldX) / (b->pictureX - a->pictureX);
    double scaleY = (b->worldY - a->worldY) / (b->pictureY - a->pictureY);
    // World x must grow with picture x, and world y must fall as picture y grows down, so the
    // signs are checked before the range.
    if (scaleX < 0.0) {
        return kCalibrationMirroredX;
    }
    if (scaleY > 0.0) {
        return kCalibrationMirroredY;
    }
    if (!ScaleInRange(scaleX) || !ScaleInRange(scaleY)) {
        return kCalibrationScaleOutOfRange;
    }
    return kCalibrated;
}

CalibrationResult CalibrateSquare(int width, int height, MapCalibration* calibration)
{
    if (width != height) {
        return kCalibrationNotSquare;
    }
    // The initializer follows WorldRect's member order of left, bottom, right, top. For a 2048
    // square this gives scales 2 and -2.
    WorldRect map = {kMapWorldLow, kMapWorldLow, kMapWorldHigh, kMapWorldHigh};
    return CalibrateFromWorld(&map, width, height, calibration);
}

CalibrationResult CalibrateFromWorld(const WorldRect* world, int width, int height,
                                     MapCalibration* calibration)
{
    CalibrationResult result = CheckWorldRect(world);
    if (result != kCalibrated) {
        return result;
    }
    // The offsets are the world values at picture (0,0), the top-left corner. For a world of
    // (-1000,-500,1000,500) on a 2000 x 1000 picture, scaleX is 1, scaleY is -1 and offsetY is
    // 500, so picture y 1000 maps to world -500.
    calibration->scaleX = (world->right - world->left) / width;
    calibration->offsetX = world->left;
    calibration->scaleY = -(world->top - world->bottom) / height;
    calibration->offsetY = world->top;
    return CheckAgainstMap(calibration, width, height);
}

CalibrationResult CalibrateFromReferences(const MapReference references[2], int width,
                                          int height, MapCalibration* calibration)
{
    CalibrationResult result = CheckReferences(references);
    if (result != kCalibrated) {
        return result;
    }
    const MapReference* a = &references[0];
    const MapReference* b = &references[1];
    calibration->scaleX = (b->worldX - a->worldX) / (b->pictureX - a->pictureX);
    // Each offset is solved from point a alone. In the example above, offsetX = -2048 - 2 * 0 =
    // -2048.
    calibration->offsetX = a->worldX - calibration->scaleX * a->pictureX;
    calibration->scaleY = (b->worldY - a->worldY) / (b->pictureY - a->pictureY);
    calibration->offsetY = a->worldY - calibration->scaleY * a->pictureY;
    return CheckAgainstMap(calibration, width, height);
}

void PictureToWorld(const MapCalibration* calibration, double pictureX, double pictureY,
                    double* worldX, double* worldY)
{
    *worldX = calibration->scaleX * pictureX + calibration->offsetX;
    *worldY = calibration->scaleY * pictureY + calibration->offsetY;
}

void WorldToPicture(const MapCalibration* calibration, double worldX, double worldY,
                    double* pictureX, double* pictureY)
{
    *pictureX = (worldX - calibration->offsetX) / calibration->scaleX;
    *pictureY = (worldY - calibration->offsetY) / calibration->scaleY;
}

WorldRect PictureWorldRect(const MapCalibration* calibration, int width, int height)
{
    WorldRect shown;
    // Picture (0,0) is the top-left corner and (width,height) is the outer bottom-right edge, not
    // the last pixel's centre. Because scaleY is negative, top ends up above bottom.
    PictureToWorld(calibration, 0.0, 0.0, &shown.left, &shown.top);
    PictureToWorld(calibration, width, height, &shown.right, &shown.bottom);
    return shown;
}

int ChooseMapSide(const MapCalibration* calibration)
{
    // The smaller number of units per pixel belongs to the more detailed axis. A scale of 1 gives
    // detail 4096, which selects the large map; a scale of 2 gives 2048, which selects the small
    // one.
    double finest = fmin(fabs(calibration->scaleX), fabs(calibration->scaleY));
    double detail = (kMapWorldHigh - kMapWorldLow) / finest;
    return detail >= kLargeMapPictureDetail ? kLargeMapSide : kSmallMapSide;
}

const char* CalibrationMessage(CalibrationResult result)
{
    switch (result) {
    case kCalibrated:
        return "calibrated";
    case kCalibrationNotSquare:
        return "the picture is not square, so it cannot be taken to show exactly the world's "
               "-2048 to +2048; tell what it shows with hm-package-tool map --world "
               "LEFT,BOTTOM,RIGHT,TOP or with two --ref PX,PY=WX,WY points";
    case kCalibrationEmptyWorld:
        return "the world rectangle is empty: LEFT must be less than RIGHT, and BOTTOM less "
               "than TOP";
    case kCalibrationSamePictureX:
        return "the two --ref points are less than a pixel apart in x, too close to fix a "
               "scale; take two points far apart in both x and y";
    case kCalibrationSamePictureY:
        return "the two --ref points are less than a pixel apart in y, too close to fix a "
               "scale; take two points far apart in both x and y";
    case kCalibrationSameWorldX:
        return "the two --ref points show the same world x, which fixes no scale; take two "
               "points far apart in both x and y";
    case kCalibrationSameWorldY:
        return "the two --ref points show the same world y, which fixes no scale; take two "
               "points far apart in both x and y";
    case kCalibrationMirroredX:
        return "the two --ref points put the picture's left side at the world's right, but "
               "world x grows to the right in the picture too; check the points' x values";
    case kCalibrationMirroredY:
        return "the two --ref points put the picture's top at the world's bottom, but the "
               "picture's y grows down and the world's up; check the points' y values";
    case kCalibrationScaleOutOfRange:
        return "a pixel of the picture would show less than 1/64 or more than 64 world units; "
               "check the calibration's numbers";
    case kCalibrationMissesMap:
        return "the picture would show nothing of the world's -2048 to +2048; check the "
               "calibration's numbers";
    }
    // Reached only for a value outside the enumerators listed above.
    return "the calibration cannot be used";
}
