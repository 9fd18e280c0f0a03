#include "render/route_draw.h"

#include <math.h>

#include "view/viewer_constants.h"
#include "render/marker_shape.h"
#include "render/render.h"
#include "guide/leg_chevrons.h"
#include "savegame/nearest_packages.h"

// The route's colours: neither the markers' red, the ring's yellow nor the
// pin's cyan. The first leg, the one to walk now, is wider and lighter.
static const float kRouteColour[3] = {0.85f, 0.25f, 0.95f};
static const float kFirstLegColour[3] = {1.0f, 0.7f, 1.0f};
static const float kRouteWidth = 2.0f;
static const float kFirstLegWidth = 4.0f;
// Chevrons: the route's colour lightened, 70 pixels apart, each an
// arrowhead of 12 by 10 pixels, kept clear of the markers at a leg's ends.
static const float kChevronColour[3] = {1.0f, 0.8f, 1.0f};
static const double kChevronSpacing = 70.0;
static const double kChevronHalfLength = 6.0;
static const double kChevronHalfWidth = 5.0;
static const int kChevronsPerLeg = 64;

static void PlaneVertex(const ViewGeometry* view, float x, float y)
{
    PlanePoint at = WorldToPlane(x, y, view->panX, view->panY);
    glVertex3f(at.x, at.y, -view->zoom);
}

// The way to go: chevrons along each leg in view, every so many pixels,
// clear of the markers at its ends; drawn in the pixels of the map's area.
static void DrawChevrons(const ViewGeometry* view, const RouteRecord* route,
                         const PackageList* packages, const PinRecord* pin, float markerScale)
{
    BeginAreaPixels(view);
    double clear = kMarkerReach * markerScale * PixelsPerViewUnit(view) + kChevronHalfLength;
    PixelBox clip = {view->viewportX, view->viewportY, view->viewportX + view->viewportWidth,
                     view->viewportY + view->viewportHeight};
    glColor3fv(kChevronColour);
    glBegin(GL_TRIANGLES);
    double fromX = 0.0;
    double fromY = 0.0;
    int first = 0;
    if (pin->set) {
        WorldToClient(view, pin->x, pin->y, &fromX, &fromY);
    } else {
        const PackageEntry* p = &packages->entries[route->order[0]];
        WorldToClient(view, p->x, p->y, &fromX, &fromY);
        first = 1;
    }
    Chevron chevrons[kChevronsPerLeg];
    for (int i = first; i < route->count; i++) {
        const PackageEntry* p = &packages->entries[route->order[i]];
        double toX = 0.0;
        double toY = 0.0;
        WorldToClient(view, p->x, p->y, &toX, &toY);
        ScreenLeg leg = {fromX, fromY, toX, toY, clear, clear};
        int shown = PlaceLegChevrons(&leg, kChevronSpacing, kChevronHalfLength, &clip, chevrons,
                                     kChevronsPerLeg);
        for (int c = 0; c < shown && c < kChevronsPerLeg; c++) {
            double corners[6];
            ChevronCorners(&chevrons[c], kChevronHalfLength, kChevronHalfWidth, corners);
            glVertex2d(corners[0], corners[1]);
            glVertex2d(corners[2], corners[3]);
            glVertex2d(corners[4], corners[5]);
        }
        fromX = toX;
        fromY = toY;
    }
    glEnd();
    EndAreaPixels();
}

void DrawRoute(const ViewGeometry* view, const RouteRecord* route, const PackageList* packages,
               const PinRecord* pin, float markerScale)
{
    if (!route->on || route->count == 0) {
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT |
                 GL_TEXTURE_BIT);
    glDisable(GL_TEXTURE_2D);
    const PackageEntry* first = &packages->entries[route->order[0]];

    glLineWidth(kRouteWidth);
    glColor3fv(kRouteColour);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < route->count; i++) {
        const PackageEntry* p = &packages->entries[route->order[i]];
        PlaneVertex(view, p->x, p->y);
    }
    glEnd();

    // The first leg: from the pin to the first stop, or, without a pin,
    // from the first stop to the second.
    const PackageEntry* legEnd = route->count > 1 ? &packages->entries[route->order[1]] : NULL;
    glLineWidth(kFirstLegWidth);
    glColor3fv(kFirstLegColour);
    glBegin(GL_LINES);
    if (pin->set) {
        PlaneVertex(view, pin->x, pin->y);
        PlaneVertex(view, first->x, first->y);
    } else if (legEnd != NULL) {
        PlaneVertex(view, first->x, first->y);
        PlaneVertex(view, legEnd->x, legEnd->y);
    }
    glEnd();

    DrawChevrons(view, route, packages, pin, markerScale);
    glPopAttrib();
}
