// The view as the guides on the map see it: where the world lies on
// the screen, in world units and client pixels, and the rectangles that text
// and markers take there. Pure: the view comes in as a record.
#ifndef HM_GUIDE_GUIDE_VIEW_H
#define HM_GUIDE_GUIDE_VIEW_H

#include "view/view_geometry.h"
#include "view/viewer_constants.h"

// World units from the map's centre to its edge: the map is the square from
// -2048 to +2048 on both axes.
const double kMapHalfExtent = kWorldHalfExtent;

// The side of the font's cells in pixels at text scale 1: a line of text of
// n characters at scale s is n * 16 * s pixels wide and 16 * s high.
const int kFontCellPixels = 16;
// Text scales run from 1 to this (cells of 1024 pixels); larger ones lay
// out nothing.
const int kMaxTextScale = 64;

struct GuideView {
    double centreX;        // the world position at the viewport's centre
    double centreY;
    double pixelsPerUnit;  // screen pixels per world unit
    int viewportX;         // the part of the client area the map is drawn in,
    int viewportY;         // in client pixels, y growing downwards (the
    int viewportWidth;     // world's y grows upwards)
    int viewportHeight;
};

// The frame's view in world terms: the world position at the viewport's
// centre, and the screen pixels of a world unit.
GuideView GuideViewOfFrame(const ViewGeometry* frame);

// 1 when the view can be drawn from: a finite centre, a finite scale above
// 0, a viewport of at least one pixel each way.
int GuideViewIsUsable(const GuideView* view);

// The client position (fractional pixels) where world position (x, y) lies,
// and back.
void GuideWorldToScreen(const GuideView* view, double worldX, double worldY, double* x,
                        double* y);
void GuideScreenToWorld(const GuideView* view, double x, double y, double* worldX,
                        double* worldY);

// A rectangle of whole client pixels: left and top inside it, right and
// bottom just outside (a box at (10, 20) of 16 x 16 pixels is 10, 20, 26, 36).
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;
};

// 1 when the two share a pixel; boxes that only touch do not. Inline, as
// the tests of boxes and markers below: placing labels makes many of them.
inline int BoxesOverlap(const PixelBox* a, const PixelBox* b)
{
    return a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom;
}

// 1 when every pixel of `inner` lies in `outer`.
inline int BoxInside(const PixelBox* inner, const PixelBox* outer)
{
    return inner->left >= outer->left && inner->right <= outer->right &&
           inner->top >= outer->top && inner->bottom <= outer->bottom;
}

// `box` grown by `margin` pixels on each side (shrunk for a negative one).
PixelBox GrowBox(const PixelBox* box, int margin);

// The viewport as a box.
PixelBox ViewportBox(const GuideView* view);

// A marker on the screen: its centre and half its side (markers are drawn
// within a square of that size, whatever their shape).
struct ScreenMarker {
    double x;
    double y;
    double half;
};

// 1 when `box` covers part of the marker's square; touching is not covering.
inline int BoxCoversMarker(const PixelBox* box, const ScreenMarker* marker)
{
    return box->left < marker->x + marker->half && marker->x - marker->half < box->right &&
           box->top < marker->y + marker->half && marker->y - marker->half < box->bottom;
}

#endif
