// The coordinate grid drawn over any map: lines at a power of two of world
// units that suits the zoom, and their labels (the world coordinate of the
// line: "-512", "0", "1024") at a constant size on the screen, along the
// top and left edges of the part of the map in view, so that some are in
// view wherever the map is. Pure: the view comes in as a record, the lines
// and labels go out in client pixels.
#ifndef HM_GUIDE_GRID_H
#define HM_GUIDE_GRID_H

#include "guide/guide_view.h"

// Lines stay at least this far apart on the screen, and, since the
// spacing doubles from one step to the next, less than twice as far
// (between 60 and 120 pixels) within the spacings below.
const double kGridMinPixels = 60.0;
// The finest spacing labels whole units; the widest leaves three lines on
// the map (its two edges and its middle).
const int kGridFinestSpacing = 1;
const int kGridWidestSpacing = 2048;

// The spacing in world units for `pixelsPerUnit` pixels per world unit: the
// smallest power of two from kGridFinestSpacing to kGridWidestSpacing that
// is at least kGridMinPixels on the screen, or kGridWidestSpacing when none
// is. 0 for a scale that is not a finite number above 0.
int GridSpacing(double pixelsPerUnit);

// Room for the lines of one direction. At 60 pixels apart this holds a
// viewport of more than 15,000 pixels; a larger one gets a wider spacing
// (see LayOutGrid), never fewer lines than it shows.
const int kMaxGridLines = 256;
const int kMaxGridLabels = 2 * kMaxGridLines;

struct GridLine {
    int world;      // its world coordinate, a multiple of the spacing
    double screen;  // its client x (a line of constant world x) or y
};

struct GridLabel {
    PixelBox box;  // where the text stands, exactly its cells at the scale given
    char text[8];  // the line's world coordinate
    int column;    // 1: it names one of the columns (constant x), 0: a row
};

struct GridLayout {
    int spacing;  // world units between lines; 0: nothing of the map in view
    // The part of the map in the viewport, in client pixels: the lines run
    // across it from edge to edge.
    double left;
    double top;
    double right;
    double bottom;
    int columnCount;  // lines of constant world x, west to east
    GridLine columns[kMaxGridLines];
    int rowCount;  // lines of constant world y, south to north
    GridLine rows[kMaxGridLines];
    int labelCount;
    GridLabel labels[kMaxGridLabels];
};

// Lays out the grid of `view` with labels at `textScale` (a
// label of n characters is n * 16 * textScale pixels wide). Every label lies
// wholly inside the part of the map in view (so inside the viewport), none
// touches another or any of the `keepClearCount` boxes of `keepClear` (the
// scale bar, say; NULL when there are none), and labelled lines are the
// rounder ones: every line whose coordinate is a multiple of a power of two
// chosen so that the widest label fits between two of them. When none of
// those can show a label on one axis, the other lines of that axis are
// tried, the roundest first. So every axis with a line in view has a label
// unless the part of the map in view is too small to hold one beside it
// (a few label widths across: a sliver of the map at the window's edge).
//
// The spacing is GridSpacing's, doubled while the lines of one direction
// would be more than kMaxGridLines. Nothing is laid out (spacing 0) for a
// view that is not usable, a textScale outside 1 to kMaxTextScale, or a
// view that shows none of the map.
void LayOutGrid(const GuideView* view, int textScale, const PixelBox* keepClear,
                int keepClearCount, GridLayout* out);

#endif
