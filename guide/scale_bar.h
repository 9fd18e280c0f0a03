// The scale bar in the viewport's bottom right corner: a round length of the
// world, 1, 2 or 5 times a power of ten, that takes about 80 to 200 pixels.
// Decimal lengths because the panel's distances and the route's length are
// read in whole world units: a bar of 500 measures them at a glance, where a
// power of two would only repeat the grid's spacing. Pure.
#ifndef HM_GUIDE_SCALE_BAR_H
#define HM_GUIDE_SCALE_BAR_H

#include "guide/guide_view.h"

// The lengths run 1, 2, 5, 10, ... 2000: each at most 2.5 times the one
// before, so the longest that takes at most 200 pixels takes more than 80.
const double kScaleBarMaxPixels = 200.0;
const double kScaleBarMinPixels = kScaleBarMaxPixels / 2.5;
// The shortest and longest bar: the world's unit, and the longest round
// length the map (4096 units across) holds.
const int kScaleBarShortest = 1;
const int kScaleBarLongest = 2000;

// The round length for a view of `pixelsPerUnit` pixels per world unit;
// kScaleBarShortest when even that takes more than 200 pixels,
// kScaleBarLongest when that takes fewer than 80; 0 for a scale that is not
// a finite number above 0.
int ScaleBarLength(double pixelsPerUnit);

struct ScaleBar {
    int length;     // in world units; 0: no bar
    double pixels;  // its length on the screen
    char text[8];   // its length as the bar's text: "500"
    // The bar is a line from (barLeft, barY) to (barRight, barY) with ticks
    // `tick` pixels up from both ends; the text stands centred above it,
    // its top left at (textX, textY), at the text scale given.
    int barLeft;
    int barRight;
    int barY;
    int tick;
    int textX;
    int textY;
    PixelBox box;  // all of it with a margin, for a backdrop and for other text to keep clear
};

// The bar of `view`, kept inside its viewport at the bottom right, its
// sizes grown with `textScale`. No bar (length 0) for a view that is not
// usable, a textScale outside 1 to kMaxTextScale, or a viewport too small
// to hold it.
void LayOutScaleBar(const GuideView* view, int textScale, ScaleBar* out);

#endif
