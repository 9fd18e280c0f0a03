#include "render/route_draw.h"

#include <math.h>

#include "view/viewer_constants.h"
#include "render/render.h"
#include "savegame/nearest_packages.h"

// The route's colours: neither the markers' red, the ring's yellow nor the
// pin's cyan. The first leg, the one to walk now, is wider and lighter.
static const float kRouteColour[3] = {0.85f, 0.25f, 0.95f};
static const float kFirstLegColour[3] = {1.0f, 0.7f, 1.0f};
static const float kRouteWidth = 2.0f;
static const float kFirstLegWidth = 4.0f;
static const int kNumberedStops = 3;
static const float kNumberBackdrop[4] = {0.1f, 0.0f, 0.12f, 0.8f};

static void PlaneVertex(const ViewGeometry* view, float x, float y)
{
    PlanePoint at = WorldToPlane(x, y, view->panX, view->panY);
    glVertex3f(at.x, at.y, -view->zoom);
}

// The numbers of the next stops, in the pixels of the map's area: a small
// dark square with the digit, beside the stop, in the text's own blending.
static void DrawStopNumbers(const ViewGeometry* view, const RouteRecord* route,
                            const PackageList* packages, float markerScale)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, (double)view->viewportWidth, (double)view->viewportHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    static const char* const kDigits[kNumberedStops] = {"1", "2", "3"};
    HudTextRun runs[kNumberedStops];
    int count = 0;
    double offset = 0.012 * markerScale * PixelsPerViewUnit(view) + 2.0;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(kNumberBackdrop);
    glLoadIdentity();
    for (int i = 0; i < route->count && i < kNumberedStops; i++) {
        const PackageEntry* p = &packages->entries[route->order[i]];
        double x = 0.0;
        double y = 0.0;
        WorldToClient(view, p->x, p->y, &x, &y);
        int left = (int)floor(x + offset) - view->viewportX;
        int top = (int)floor(y - offset) - 16 - view->viewportY;
        glBegin(GL_QUADS);
        glVertex2i(left - 1, top - 1);
        glVertex2i(left + 17, top - 1);
        glVertex2i(left + 17, top + 17);
        glVertex2i(left - 1, top + 17);
        glEnd();
        runs[count++] = HudTextRun{left, top, 1, kDigits[i]};
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    DrawHudTextBatch(runs, count);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DrawRoute(const ViewGeometry* view, const RouteRecord* route, const PackageList* packages,
               const PinRecord* pin, float markerScale, GLuint fontTexture)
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

    glBindTexture(GL_TEXTURE_2D, fontTexture);
    DrawStopNumbers(view, route, packages, markerScale);
    glPopAttrib();
}
