// Labels stand along the top edge of the part of the map in view (those of
// the lines of constant x) and along its left edge (those of constant y): at
// the viewport's edge while the map fills it, at the map's own edge when
// that is in view. Each stands just beside its line, on the side where it
// fits; which lines are labelled depends on the zoom only, so labels do not
// come and go while the map is dragged.
#include "guide/grid.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// The widest label is the west or south edge's, "-2048": every spacing
// divides 2048, so that line is always one of the grid's.
static const int kWidestLabelChars = 5;

int GridSpacing(double pixelsPerUnit)
{
    if (!isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0) {
        return 0;
    }
    int spacing = kGridFinestSpacing;
    while (spacing < kGridWidestSpacing && spacing * pixelsPerUnit < kGridMinPixels) {
        spacing *= 2;
    }
    return spacing;
}

// The multiples of `spacing` from `from` to `to`: first and last index.
static void LineIndices(double from, double to, int spacing, int* first, int* last)
{
    *first = (int)ceil(from / spacing);
    *last = (int)floor(to / spacing);
}

// Sizes of the labels' layout at one text scale.
struct LabelMetrics {
    int scale;
    int height;   // of a label
    int inset;    // from the edge of the map's part along which labels stand
    int gap;      // between a label and its line
    int between;  // the least room between two labels
};

struct LabelPlacer {
    const GridLayout* layout;
    PixelBox area;  // the part of the map in view, whole pixels
    LabelMetrics metrics;
    const PixelBox* keepClear;
    int keepClearCount;
    GridLabel* labels;
    int* labelCount;
};

static int LabelFits(const LabelPlacer* placer, const PixelBox* box)
{
    if (!BoxInside(box, &placer->area)) {
        return 0;
    }
    for (int i = 0; i < placer->keepClearCount; i++) {
        if (BoxesOverlap(box, &placer->keepClear[i])) {
            return 0;
        }
    }
    PixelBox spaced = GrowBox(box, placer->metrics.between);
    for (int i = 0; i < *placer->labelCount; i++) {
        if (BoxesOverlap(&spaced, &placer->labels[i].box)) {
            return 0;
        }
    }
    return 1;
}

// Labels the line if its label fits on either side of it; returns 1 then.
static int PlaceLineLabel(LabelPlacer* placer, const GridLine* line, int column)
{
    char text[8];
    snprintf(text, sizeof text, "%d", line->world);
    const LabelMetrics* m = &placer->metrics;
    int width = (int)strlen(text) * kFontCellPixels * m->scale;
    int at = (int)lround(line->screen);
    PixelBox sides[2];
    if (column) {
        // Right of the line, else left of it, below the area's top edge.
        int top = placer->area.top + m->inset;
        sides[0] = PixelBox{at + m->gap, top, at + m->gap + width, top + m->height};
        sides[1] = PixelBox{at - m->gap - width, top, at - m->gap, top + m->height};
    } else {
        // Above the line, else below it, right of the area's left edge.
        int left = placer->area.left + m->inset;
        sides[0] = PixelBox{left, at - m->gap - m->height, left + width, at - m->gap};
        sides[1] = PixelBox{left, at + m->gap, left + width, at + m->gap + m->height};
    }
    for (const PixelBox& box : sides) {
        if (LabelFits(placer, &box)) {
            GridLabel* label = &placer->labels[(*placer->labelCount)++];
            label->box = box;
            memcpy(label->text, text, sizeof text);
            label->column = column;
            return 1;
        }
    }
    return 0;
}

// The label step: the spacing doubled until two labelled lines leave room
// for `extent` pixels of label and the room between labels.
static int LabelStep(int spacing, double pixelsPerUnit, int extent)
{
    int step = spacing;
    while (step < 2 * kGridWidestSpacing && step * pixelsPerUnit < extent) {
        step *= 2;
    }
    return step;
}

// Labels the lines of one direction: the multiples of `step`, then, when
// none of them took a label, the others from the roundest down.
static void LabelLines(LabelPlacer* placer, const GridLine* lines, int count, int column, int step)
{
    int spacing = placer->layout->spacing;
    int placed = 0;
    for (int i = 0; i < count; i++) {
        if (lines[i].world % step == 0) {
            placed += PlaceLineLabel(placer, &lines[i], column);
        }
    }
    for (int round = step / 2; placed == 0 && round >= spacing; round /= 2) {
        for (int i = 0; i < count; i++) {
            if (lines[i].world % round == 0 && lines[i].world % (2 * round) != 0) {
                placed += PlaceLineLabel(placer, &lines[i], column);
            }
        }
    }
}

void LayOutGrid(const GuideView* view, int textScale, const PixelBox* keepClear,
                int keepClearCount, GridLayout* out)
{
    out->spacing = 0;
    out->columnCount = 0;
    out->rowCount = 0;
    out->labelCount = 0;
    if (!GuideViewIsUsable(view) || textScale < 1 || textScale > kMaxTextScale) {
        return;
    }
    // The part of the map in view, in world units and on the screen.
    double west = 0.0;
    double north = 0.0;
    double east = 0.0;
    double south = 0.0;
    GuideScreenToWorld(view, view->viewportX, view->viewportY, &west, &north);
    GuideScreenToWorld(view, view->viewportX + view->viewportWidth,
                       view->viewportY + view->viewportHeight, &east, &south);
    west = fmax(west, -kMapHalfExtent);
    south = fmax(south, -kMapHalfExtent);
    east = fmin(east, kMapHalfExtent);
    north = fmin(north, kMapHalfExtent);
    if (!(west <= east && south <= north)) {
        return;
    }
    GuideWorldToScreen(view, west, north, &out->left, &out->top);
    GuideWorldToScreen(view, east, south, &out->right, &out->bottom);

    int spacing = GridSpacing(view->pixelsPerUnit);
    int firstX = 0;
    int lastX = 0;
    int firstY = 0;
    int lastY = 0;
    for (;;) {
        LineIndices(west, east, spacing, &firstX, &lastX);
        LineIndices(south, north, spacing, &firstY, &lastY);
        if ((lastX - firstX < kMaxGridLines && lastY - firstY < kMaxGridLines) ||
            spacing >= kGridWidestSpacing) {
            break;
        }
        spacing *= 2;
    }
    out->spacing = spacing;
    for (int k = firstX; k <= lastX; k++) {
        GridLine* line = &out->columns[out->columnCount++];
        line->world = k * spacing;
        double unused = 0.0;
        GuideWorldToScreen(view, line->world, 0.0, &line->screen, &unused);
    }
    for (int k = firstY; k <= lastY; k++) {
        GridLine* line = &out->rows[out->rowCount++];
        line->world = k * spacing;
        double unused = 0.0;
        GuideWorldToScreen(view, 0.0, line->world, &unused, &line->screen);
    }

    LabelPlacer placer;
    placer.layout = out;
    placer.area = PixelBox{(int)ceil(out->left), (int)ceil(out->top), (int)floor(out->right),
                           (int)floor(out->bottom)};
    placer.metrics.scale = textScale;
    placer.metrics.height = kFontCellPixels * textScale;
    placer.metrics.inset = 4 * textScale;
    placer.metrics.gap = 3 * textScale;
    placer.metrics.between = 8 * textScale;
    placer.keepClear = keepClear;
    placer.keepClearCount = keepClear != NULL ? keepClearCount : 0;
    placer.labels = out->labels;
    placer.labelCount = &out->labelCount;
    int widest = kWidestLabelChars * kFontCellPixels * textScale;
    int columnStep = LabelStep(spacing, view->pixelsPerUnit,
                               widest + placer.metrics.gap + placer.metrics.between);
    int rowStep = LabelStep(spacing, view->pixelsPerUnit,
                            placer.metrics.height + placer.metrics.gap + placer.metrics.between);
    LabelLines(&placer, out->columns, out->columnCount, 1, columnStep);
    LabelLines(&placer, out->rows, out->rowCount, 0, rowStep);
}
