// The inverse of what the frame's projection does with the map's plane:
// gluPerspective with a vertical field of view of 30 degrees and the
// viewport's aspect, the plane at the zoom's distance from the eye.
#include "view/view_geometry.h"

#include <math.h>

#include "view/viewer_constants.h"

static const double kPi = 3.14159265358979323846;

ViewGeometry WindowViewGeometry(int w, int h, float zoom, float panX, float panY)
{
    ViewGeometry view = {0, 0, w, h, zoom, panX, panY};
    return view;
}

// Half the plane's visible height at the zoom's distance.
static double HalfHeight(const ViewGeometry* view)
{
    // tan of 15 degrees is about 0.268, so at zoom 4 the plane shows about 1.07 units above and
    // below the centre.
    return (double)view->zoom * tan((double)kFieldOfView / 2.0 * kPi / 180.0);
}

double PixelsPerViewUnit(const ViewGeometry* view)
{
    // A viewport 1080 high at zoom 4 gives 540 / 1.07, about 504 pixels per plane unit.
    return (double)view->viewportHeight / 2.0 / HalfHeight(view);
}

int ViewShowsPixel(const ViewGeometry* view, int x, int y)
{
    return x >= view->viewportX && x < view->viewportX + view->viewportWidth &&
           y >= view->viewportY && y < view->viewportY + view->viewportHeight;
}

PlanePoint WorldToPlane(float worldX, float worldY, float panX, float panY)
{
    const float toPlane = 1.0f / kWorldHalfExtent;
    PlanePoint point = {worldX * toPlane + panX, worldY * toPlane + panY};
    return point;
}

// Solving world / 2048 + pan = 0 for the world position gives the point drawn at the view's
// centre.
void ViewCentreInWorld(const ViewGeometry* view, float* worldX, float* worldY)
{
    *worldX = -view->panX * kWorldHalfExtent;
    *worldY = -view->panY * kWorldHalfExtent;
}

int ClientToWorld(const ViewGeometry* view, int x, int y, float* worldX, float* worldY)
{
    double scale = PixelsPerViewUnit(view);
    double centreX = view->viewportX + view->viewportWidth / 2.0;
    double centreY = view->viewportY + view->viewportHeight / 2.0;
    // Half a pixel samples the pixel's centre, and y is flipped because client rows grow downwards
    // while the plane's y grows upwards.
    double planeX = ((double)x + 0.5 - centreX) / scale - view->panX;
    double planeY = (centreY - ((double)y + 0.5)) / scale - view->panY;
    *worldX = (float)(planeX * kWorldHalfExtent);
    *worldY = (float)(planeY * kWorldHalfExtent);
    // The world position is written even when this returns 0, so callers still get points beside
    // the map.
    return fabs(planeX) <= 1.0 && fabs(planeY) <= 1.0 && ViewShowsPixel(view, x, y);
}

void WorldToClient(const ViewGeometry* view, float worldX, float worldY, double* x, double* y)
{
    double scale = PixelsPerViewUnit(view);
    // The same arithmetic as ClientToWorld run backwards, without its half-pixel offset, so a
    // pixel's world position comes back at x + 0.5.
    double planeX = (double)worldX / kWorldHalfExtent + view->panX;
    double planeY = (double)worldY / kWorldHalfExtent + view->panY;
    *x = view->viewportX + view->viewportWidth / 2.0 + planeX * scale;
    *y = view->viewportY + view->viewportHeight / 2.0 - planeY * scale;
}
