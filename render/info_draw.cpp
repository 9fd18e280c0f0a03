#include "render/info_draw.h"

#include <math.h>

#include "view/viewer_constants.h"
#include "render/marker_shape.h"
#include "render/render.h"

// The pin: a diamond in its own colour, larger than a marker.
static const float kPinHalfSize = 0.03f;
static const float kPinColour[3] = {0.0f, 0.85f, 1.0f};
// The ring around the package under the pointer: neither the markers' red
// nor the panel's grey.
static const float kRingRadius = 0.02f;
static const float kRingColour[3] = {1.0f, 0.85f, 0.0f};
static const int kRingSegments = 24;
static const float kRingWidth = 2.0f;
// The font's lists move 16 pixels a character.
static const int kGlyphAdvance = 16;
// Ghosts: the collected package's own marker, in pale green, fading out.
static const float kGhostColour[3] = {0.6f, 1.0f, 0.6f};

int PickupShown(const PickupRecord* pickups, DWORD clockMs)
{
    return pickups->ghosts.packageCount > 0 &&
           (DWORD)(clockMs - pickups->startMs) < kPickupShownMilliseconds;
}

// Moves the model-view origin to a world position in the map's plane.
static void TranslateToWorld(const ViewGeometry* view, float x, float y)
{
    PlanePoint at = WorldToPlane(x, y, view->panX, view->panY);
    glTranslatef(at.x, at.y, -view->zoom);
}

static void DrawGhosts(const ViewGeometry* view, const PickupRecord* pickups, DWORD clockMs,
                       float scale)
{
    float age = (float)(DWORD)(clockMs - pickups->startMs);
    float alpha = 1.0f - age / (float)kPickupShownMilliseconds;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(kGhostColour[0], kGhostColour[1], kGhostColour[2], alpha);
    for (int i = 0; i < pickups->ghosts.packageCount; i++) {
        const PackageEntry* p = &pickups->ghosts.entries[i];
        glPushMatrix();
        TranslateToWorld(view, p->x, p->y);
        DrawMarkerShape(p->z, scale);
        glPopMatrix();
    }
    glDisable(GL_BLEND);
}

static void DrawRing(const ViewGeometry* view, const PackageEntry* marked, float scale)
{
    glLineWidth(kRingWidth);
    glColor3fv(kRingColour);
    glPushMatrix();
    TranslateToWorld(view, marked->x, marked->y);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kRingSegments; i++) {
        double angle = 2.0 * 3.14159265358979323846 * i / kRingSegments;
        glVertex2f(kRingRadius * scale * (float)cos(angle),
                   kRingRadius * scale * (float)sin(angle));
    }
    glEnd();
    glPopMatrix();
}

static void DrawPin(const ViewGeometry* view, const PinRecord* pin, float scale)
{
    glPushMatrix();
    TranslateToWorld(view, pin->x, pin->y);
    glScalef(scale, scale, 1.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);  // a dark rim, so the pin shows on any ground
    glVertex2f(0.0f, kPinHalfSize * 1.25f);
    glVertex2f(-kPinHalfSize * 1.25f, 0.0f);
    glVertex2f(0.0f, -kPinHalfSize * 1.25f);
    glVertex2f(kPinHalfSize * 1.25f, 0.0f);
    glEnd();
    glColor3fv(kPinColour);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, kPinHalfSize);
    glVertex2f(-kPinHalfSize, 0.0f);
    glVertex2f(0.0f, -kPinHalfSize);
    glVertex2f(kPinHalfSize, 0.0f);
    glEnd();
    glPopMatrix();
}

void DrawPinRingAndGhosts(const ViewGeometry* view, const PinRecord* pin, const PackageEntry* marked,
                 const PickupRecord* pickups, DWORD clockMs, float markerScale)
{
    int ghosts = PickupShown(pickups, clockMs);
    if (!ghosts && marked == NULL && !pin->set) {
        return;
    }
    // The colour, the line width, texturing and blending, and the blend
    // function come back as they were: the overlay's background is blended
    // with whatever function is in force.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    if (ghosts) {
        DrawGhosts(view, pickups, clockMs, markerScale);
    }
    if (marked != NULL) {
        DrawRing(view, marked, markerScale);
    }
    if (pin->set) {
        DrawPin(view, pin, markerScale);
    }
    glPopAttrib();
}

void DrawExtraLines(const PanelExtraLines* extra, int x, int firstY, int scale)
{
    if (extra->count == 0) {
        return;
    }
    HudTextRun runs[kMaxExtraLines];
    for (int i = 0; i < extra->count; i++) {
        runs[i].x = x;
        runs[i].y = firstY + extra->lines[i].row * kGlyphAdvance * scale;
        runs[i].scale = scale;
        runs[i].text = extra->lines[i].text;
    }
    // The glyph cells lie on whole pixels, so smoothing their edges changes
    // nothing the text blending shows, but costs the software renderer dearly.
    glDisable(GL_POLYGON_SMOOTH);
    DrawHudTextBatch(runs, extra->count);
    glEnable(GL_POLYGON_SMOOTH);
}
