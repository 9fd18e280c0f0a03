/*
 * Lays out and draws the guides over the map in the pixels of the map's area. LayOutMapGuides
 * fills a MapGuides once a frame: it narrows the area by the side panel, then places the scale bar
 * before the grid so that the grid's labels keep clear of the bar. DrawGridLines draws the lines
 * under the route and markers, and DrawGuideLabels, after the markers, draws the backdrops, the
 * bar, the measuring cross and the numbered labels. Each drawing entry point pushes the GL
 * attributes it changes and wraps its work in BeginAreaPixels and EndAreaPixels. Text is gathered
 * into HudTextRun arrays and drawn in one batch after its backdrops.
 */
#include "render/guide_draw.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "guide/height_filter.h"
#include "guide/label_placement.h"
#include "render/marker_shape.h"
#include "render/render.h"

// The grid: thin, light and half transparent, so that it reads over any
// map and hides none of it.
static const float kGridColour[4] = {0.9f, 0.9f, 0.95f, 0.35f};
// Dark and mostly opaque, under the grid's labels and the scale bar, so that their white text
// reads over any map.
static const float kLabelBackdrop[4] = {0.05f, 0.05f, 0.1f, 0.65f};
// The route's stops keep the backdrop they always had; the nearest
// packages' ranks have one of their own, the ring's yellow darkened.
static const float kStopBackdrop[4] = {0.1f, 0.0f, 0.12f, 0.8f};
static const float kRankBackdrop[4] = {0.35f, 0.28f, 0.0f, 0.85f};
static const float kLeaderColour[4] = {1.0f, 1.0f, 1.0f, 0.8f};
static const float kCrossColour[3] = {0.0f, 0.85f, 1.0f};  // the pin's colour
// Only the route's first three stops get a number, taken from kDigits.
static const int kNumberedStops = 3;
// The font's cell in pixels; a number's box is kGlyph + 2 = 18 pixels square, leaving one pixel of
// backdrop around a 16-pixel digit.
static const int kGlyph = 16;

void LayOutMapGuides(const ViewGeometry* frame, int gridOn, int coveredRight, MapGuides* out)
{
    out->gridOn = gridOn;
    out->view = GuideViewOfFrame(frame);
    // What the side panel covers is no place for the guides: the area ends
    // at its edge, the world staying where it is on the screen.
    if (coveredRight > 0 && coveredRight < out->view.viewportWidth) {
        out->view.viewportWidth -= coveredRight;
        out->view.centreX -= coveredRight / 2.0 / out->view.pixelsPerUnit;
    }
    // Zero length and counts mean nothing was laid out, which both drawing functions test; they
    // must be set before the early return.
    out->bar.length = 0;
    out->grid.spacing = 0;
    out->grid.labelCount = 0;
    if (!gridOn) {
        return;
    }
    // The bar comes first so that its box can be handed to LayOutGrid as an area the grid's labels
    // keep clear of; with no bar (length 0) no area is passed.
    LayOutScaleBar(&out->view, 1, &out->bar);
    const PixelBox* keepClear = out->bar.length > 0 ? &out->bar.box : NULL;
    LayOutGrid(&out->view, 1, keepClear, keepClear != NULL ? 1 : 0, &out->grid);
}

void DrawGridLines(const ViewGeometry* frame, const MapGuides* guides)
{
    const GridLayout* grid = &guides->grid;
    if (!guides->gridOn || grid->spacing == 0) {
        return;
    }
    // Restores colour, enables, blend function and line width, so the map drawing that follows is
    // unaffected.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
    BeginAreaPixels(frame);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glColor4fv(kGridColour);
    glBegin(GL_LINES);
    for (int i = 0; i < grid->columnCount; i++) {
        // Floor plus 0.5 puts each line on a pixel centre, so a 1-pixel line fills one column
        // instead of blending over two: 120.7 becomes 120.5.
        double x = floor(grid->columns[i].screen) + 0.5;
        glVertex2d(x, grid->top);
        glVertex2d(x, grid->bottom);
    }
    for (int i = 0; i < grid->rowCount; i++) {
        double y = floor(grid->rows[i].screen) + 0.5;
        glVertex2d(grid->left, y);
        glVertex2d(grid->right, y);
    }
    glEnd();
    EndAreaPixels();
    glPopAttrib();
}

// Uses whatever blend function is in force; callers set alpha blending so the colour's alpha shows
// the map through.
static void FillBox(const PixelBox* box, const float colour[4])
{
    glColor4fv(colour);
    glBegin(GL_QUADS);
    glVertex2i(box->left, box->top);
    glVertex2i(box->right, box->top);
    glVertex2i(box->right, box->bottom);
    glVertex2i(box->left, box->bottom);
    glEnd();
}

// The text of the runs, white, in the text's own blending.
static void DrawRuns(const HudTextRun* runs, int count, GLuint fontTexture)
{
    if (count == 0) {
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The glyph's own colour acts as its coverage: black texels leave the backdrop as it is and
    // white ones replace it. Alpha blending is restored after, for the next backdrops.
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    DrawHudTextBatch(runs, count);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

static void DrawGridText(const MapGuides* guides, GLuint fontTexture)
{
    const GridLayout* grid = &guides->grid;
    const ScaleBar* bar = &guides->bar;
    // Room for one run per grid label plus one for the scale bar's text.
    HudTextRun runs[kMaxGridLabels + 1];
    int count = 0;
    for (int i = 0; i < grid->labelCount; i++) {
        const GridLabel* label = &grid->labels[i];
        // Grown by one pixel so the backdrop frames the text rather than touching it.
        PixelBox backdrop = GrowBox(&label->box, 1);
        FillBox(&backdrop, kLabelBackdrop);
        // The backdrop is filled now, the text batched for later, so every backdrop lies under all
        // the text.
        runs[count++] = HudTextRun{label->box.left, label->box.top, 1, label->text};
    }
    if (bar->length > 0) {
        FillBox(&bar->box, kLabelBackdrop);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        glVertex2i(bar->barLeft, bar->barY);
        glVertex2i(bar->barRight, bar->barY);
        glVertex2i(bar->barLeft, bar->barY);
        // Ticks of `tick` pixels stand at both ends of the bar, toward smaller y.
        glVertex2i(bar->barLeft, bar->barY - bar->tick);
        glVertex2i(bar->barRight, bar->barY);
        glVertex2i(bar->barRight, bar->barY - bar->tick);
        glEnd();
        runs[count++] = HudTextRun{bar->textX, bar->textY, 1, bar->text};
    }
    DrawRuns(runs, count, fontTexture);
}

// The markers in and near the map's area, on the screen, for the labels to
// keep clear of. NULL when there is no memory: labels are then placed
// among each other only.
static ScreenMarker* ScreenMarkersInView(const ViewGeometry* frame, const PackageList* packages,
                                         int heightFilter, double half, int* count)
{
    *count = 0;
    if (packages->packageCount == 0) {
        return NULL;
    }
    ScreenMarker* markers =
        (ScreenMarker*)malloc((size_t)packages->packageCount * sizeof(ScreenMarker));
    if (markers == NULL) {
        return NULL;
    }
    // Markers up to half a marker plus four glyphs beyond the area still count, as a label placed
    // near the edge may reach them.
    double margin = half + 4.0 * kGlyph;
    for (int i = 0; i < packages->packageCount; i++) {
        const PackageEntry* p = &packages->entries[i];
        if (!HeightFilterKeeps(heightFilter, p->z)) {
            continue;
        }
        double x = 0.0;
        double y = 0.0;
        WorldToClient(frame, p->x, p->y, &x, &y);
        if (x < frame->viewportX - margin || x > frame->viewportX + frame->viewportWidth + margin ||
            y < frame->viewportY - margin ||
            y > frame->viewportY + frame->viewportHeight + margin) {
            continue;  // NaN positions fail every test and are left out too
        }
        markers[(*count)++] = ScreenMarker{x, y, half};
    }
    return markers;
}

static void DrawMeasuringCross(const ViewGeometry* frame)
{
    // The point the list measures from: the middle of the whole view.
    double x = frame->viewportX + frame->viewportWidth / 2.0;
    double y = frame->viewportY + frame->viewportHeight / 2.0;
    glColor3fv(kCrossColour);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glVertex2d(x - 7.0, y);
    glVertex2d(x + 7.0, y);
    glVertex2d(x, y - 7.0);
    glVertex2d(x, y + 7.0);
    glEnd();
}

// The route's next stops, then the nearest packages: numbers beside their
// markers, placed so that none overlaps another or covers its marker.
static void DrawNumbers(const ViewGeometry* frame, const GuideView* area, const InfoView* info,
                        const RouteRecord* route, const PackageList* packages, int heightFilter,
                        float markerScale, GLuint fontTexture)
{
    static const char* const kDigits[] = {"1", "2", "3", "4", "5"};
    LabelRequest requests[kNumberedStops + kNearestListed];
    const char* texts[kNumberedStops + kNearestListed];
    const float* backdrops[kNumberedStops + kNearestListed];
    int count = 0;
    // A marker's reach in pixels: kMarkerReach, grown by markerScale, times the pixels of one view
    // unit.
    double half = kMarkerReach * markerScale * PixelsPerViewUnit(frame);
    if (route != NULL && route->on) {
        for (int i = 0; i < route->count && i < kNumberedStops; i++) {
            // The route's order holds indexes into the package list; the first stops are its first
            // entries.
            const PackageEntry* p = &packages->entries[route->order[i]];
            double x = 0.0;
            double y = 0.0;
            WorldToClient(frame, p->x, p->y, &x, &y);
            requests[count] = LabelRequest{x, y, half, kGlyph + 2, kGlyph + 2};
            texts[count] = kDigits[i];
            backdrops[count] = kStopBackdrop;
            count++;
        }
    }
    if (info != NULL) {
        for (int i = 0; i < info->nearCount; i++) {
            const PackageEntry* p = &packages->entries[info->nearest[i].index];
            double x = 0.0;
            double y = 0.0;
            WorldToClient(frame, p->x, p->y, &x, &y);
            requests[count] = LabelRequest{x, y, half, kGlyph + 2, kGlyph + 2};
            texts[count] = kDigits[i];
            backdrops[count] = kRankBackdrop;
            count++;
        }
    }
    if (count == 0) {
        return;
    }
    int markerCount = 0;
    // May be NULL with a count of zero; PlaceLabels then only keeps labels apart, and free accepts
    // the NULL.
    ScreenMarker* markers = ScreenMarkersInView(frame, packages, heightFilter, half, &markerCount);
    PixelBox bounds = ViewportBox(area);
    PlacedLabel placed[kNumberedStops + kNearestListed];
    PlaceLabels(requests, count, markers, markerCount, &bounds, placed);
    free(markers);

    HudTextRun runs[kNumberedStops + kNearestListed];
    int runCount = 0;
    glLineWidth(1.0f);
    for (int i = 0; i < count; i++) {
        // Labels PlaceLabels found no room for are left out, with no leader or backdrop.
        if (!placed[i].placed) {
            continue;
        }
        if (placed[i].leader) {
            glColor4fv(kLeaderColour);
            glBegin(GL_LINES);
            glVertex2d(placed[i].fromX, placed[i].fromY);
            glVertex2d(placed[i].toX, placed[i].toY);
            glEnd();
        }
        FillBox(&placed[i].box, backdrops[i]);
        // The digit starts one pixel inside its 18-pixel box, centring the 16-pixel glyph.
        runs[runCount++] = HudTextRun{placed[i].box.left + 1, placed[i].box.top + 1, 1, texts[i]};
    }
    DrawRuns(runs, runCount, fontTexture);
}

void DrawGuideLabels(const ViewGeometry* frame, const MapGuides* guides, const InfoView* info,
                     const RouteRecord* route, const PackageList* packages, int heightFilter,
                     float markerScale, GLuint fontTexture)
{
    // Numbers are drawn with the information layer, or with the route on and holding at least one
    // stop.
    int numbers = info != NULL || (route != NULL && route->on && route->count > 0);
    int gridText = guides->gridOn && (guides->grid.labelCount > 0 || guides->bar.length > 0);
    if (!numbers && !gridText) {
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT |
                 GL_TEXTURE_BIT);
    BeginAreaPixels(frame);
    glDisable(GL_TEXTURE_2D);
    // Polygon smoothing is switched off for the backdrops and glyph quads drawn from here on.
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (gridText) {
        DrawGridText(guides, fontTexture);
    }
    // The cross marks the view's centre only when the nearest list measures from there rather than
    // from the pin.
    if (info != NULL && !info->fromPin) {
        DrawMeasuringCross(frame);
    }
    if (numbers) {
        DrawNumbers(frame, &guides->view, info, route, packages, heightFilter, markerScale,
                    fontTexture);
    }
    EndAreaPixels();
    glPopAttrib();
}
