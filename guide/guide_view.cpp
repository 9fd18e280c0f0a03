/*
 * Converts between world positions and client pixels for a view centred on a world point at one
 * scale, builds boxes from a view, and turns a frame's geometry into that view record.
 * GuideScreenToWorld divides by pixelsPerUnit, which GuideViewIsUsable requires to be finite and
 * above 0.
 */
#include "guide/guide_view.h"

#include <math.h>

int GuideViewIsUsable(const GuideView* view)
{
    return isfinite(view->centreX) && isfinite(view->centreY) && isfinite(view->pixelsPerUnit) &&
           view->pixelsPerUnit > 0.0 && view->viewportWidth > 0 && view->viewportHeight > 0;
}

// The y term is subtracted because client y grows downwards while world y grows upwards: with a
// viewport at (0, 0) of 800 x 600, centre (0, 0) and 2 pixels per unit, world (10, 10) lands at
// (420, 280).
void GuideWorldToScreen(const GuideView* view, double worldX, double worldY, double* x, double* y)
{
    *x = view->viewportX + view->viewportWidth / 2.0 +
         (worldX - view->centreX) * view->pixelsPerUnit;
    *y = view->viewportY + view->viewportHeight / 2.0 -
         (worldY - view->centreY) * view->pixelsPerUnit;
}

// Undoes GuideWorldToScreen step by step: with the same view, (420, 280) gives back world (10,
// 10).
void GuideScreenToWorld(const GuideView* view, double x, double y, double* worldX, double* worldY)
{
    *worldX = view->centreX + (x - view->viewportX - view->viewportWidth / 2.0) /
                                  view->pixelsPerUnit;
    *worldY = view->centreY - (y - view->viewportY - view->viewportHeight / 2.0) /
                                  view->pixelsPerUnit;
}


PixelBox GrowBox(const PixelBox* box, int margin)
{
    PixelBox grown = {box->left - margin, box->top - margin, box->right + margin,
                      box->bottom + margin};
    return grown;
}

PixelBox ViewportBox(const GuideView* view)
{
    PixelBox box = {view->viewportX, view->viewportY, view->viewportX + view->viewportWidth,
                    view->viewportY + view->viewportHeight};
    return box;
}


GuideView GuideViewOfFrame(const ViewGeometry* frame)
{
    float centreX = 0.0f;
    float centreY = 0.0f;
    ViewCentreInWorld(frame, &centreX, &centreY);
    // A view unit spans kMapHalfExtent world units, so the frame's pixels per view unit divided by
    // it gives pixels per world unit.
    GuideView view = {centreX,           centreY,
                      PixelsPerViewUnit(frame) / kMapHalfExtent,
                      frame->viewportX,  frame->viewportY,
                      frame->viewportWidth, frame->viewportHeight};
    return view;
}
