// Labels beside points on the screen that never overlap: the numbers of the
// route's next stops, the ranks of the nearest packages. Each label goes
// near its point, clear of the marker it names, of every label placed
// before it and, where it can, of every other marker; a label that had to
// stand away from its point gets a short leader line to it. Deterministic
// and bounded: a fixed set of places around each point at growing distance,
// tried in a fixed order, the labels placed one after the other in the
// order given (the first stop first). Pure.
#ifndef HM_GUIDE_LABEL_PLACEMENT_H
#define HM_GUIDE_LABEL_PLACEMENT_H

#include "guide/guide_view.h"

struct LabelRequest {
    double x;           // the point it names, in client pixels
    double y;
    double markerHalf;  // half the side of that point's own marker (0: none)
    int width;          // the label's size in pixels, its backdrop included
    int height;
};

struct PlacedLabel {
    int placed;  // 0: no place near the point could take it; it is not drawn
    PixelBox box;
    // 1 when the label stands away from its marker: a line is drawn from
    // (fromX, fromY), on the edge of the point's marker, to (toX, toY), the
    // label's nearest point.
    int leader;
    double fromX;
    double fromY;
    double toX;
    double toY;
    // Other markers under the label, counted up to kLabelCoverCount: 0
    // unless no place near was clear.
    int coveredMarkers;
};

// The places tried around a point: kLabelRings distances, each in eight
// directions (right and above first, as the numbers stood before, then
// right, below right, above, below, and the left side). The first ring
// touches the marker's edge with kLabelFirstGap pixels between; each next
// one lies half a label's height further out.
const int kLabelRings = 10;
const int kLabelDirections = 8;
const int kLabelFirstGap = 2;
// Where every place covers markers, places are told apart by how many they
// cover up to this many; beyond it, the nearer place is taken.
const int kLabelCoverCount = 4;

// Places labels[0 .. count - 1] in that order into out[0 .. count - 1].
// A label is placed where it lies wholly inside `bounds`, covers no part of
// its own point's marker and keeps at least one pixel from every label
// placed before it: the first such place that covers none of `markers`
// (markerCount of them; the points' own markers may be among them), or
// else the one that covers the fewest (see kLabelCoverCount), the first of
// those. A request with a point that is no finite number or lies a million
// pixels off, or a size below 1, is not placed.
// Takes two passes over the markers per label, then tests each place
// against the markers in the cells under it only (see NearMarkers),
// stopping at the first clear place.
void PlaceLabels(const LabelRequest* labels, int count, const ScreenMarker* markers,
                 int markerCount, const PixelBox* bounds, PlacedLabel* out);

#endif
