#include "guide/label_placement.h"

#include <math.h>
#include <string.h>

#include "guide/near_markers.h"

// Where a label `size` pixels long starts on one axis: past the marker's
// edge on the far side (side 1), before it on the near side (-1), or
// centred on the point (0).
static int Start(int side, double centre, double reach, int size)
{
    if (side > 0) {
        return (int)ceil(centre + reach);
    }
    if (side < 0) {
        return (int)floor(centre - reach) - size;
    }
    return (int)floor(centre - size / 2.0);
}

// The label's box in direction `direction` of its point, `gap` pixels off
// the marker's edge: on the sides, centred on the point across; on the
// diagonals, with its corner at the marker's corner.
static PixelBox Candidate(const LabelRequest* label, int direction, double gap)
{
    // Right-up, right, right-down, up, down, left-up, left, left-down.
    static const int kSide[kLabelDirections][2] = {{1, -1}, {1, 0}, {1, 1},  {0, -1},
                                                   {0, 1},  {-1, -1}, {-1, 0}, {-1, 1}};
    double reach = label->markerHalf + gap;
    int left = Start(kSide[direction][0], label->x, reach, label->width);
    int top = Start(kSide[direction][1], label->y, reach, label->height);
    PixelBox box = {left, top, left + label->width, top + label->height};
    return box;
}

static int Placeable(const LabelRequest* label)
{
    // Points beyond a million pixels have no place near the screen; this
    // also keeps the boxes' corners within an int.
    const double kFar = 1e6;
    return isfinite(label->x) && isfinite(label->y) && isfinite(label->markerHalf) &&
           fabs(label->x) < kFar && fabs(label->y) < kFar && label->markerHalf >= 0.0 &&
           label->markerHalf < kFar && label->width >= 1 && label->height >= 1 &&
           label->width < kFar && label->height < kFar;
}

// The markers that could lie under any of a label's places: those within
// its farthest ring and a label's size of the point.
static void CollectNear(const LabelRequest* label, const ScreenMarker* markers, int markerCount,
                        NearMarkers* near)
{
    double reach = label->markerHalf + kLabelFirstGap + (kLabelRings - 1) * label->height / 2.0;
    PixelBox region = {(int)floor(label->x - reach) - label->width - 2,
                       (int)floor(label->y - reach) - label->height - 2,
                       (int)ceil(label->x + reach) + label->width + 2,
                       (int)ceil(label->y + reach) + label->height + 2};
    BinNearMarkers(markers, markerCount, &region, near);
}

// A line from the edge of the point's marker to the box's nearest point.
static void AddLeader(const LabelRequest* label, PlacedLabel* placed)
{
    double toX = fmin(fmax(label->x, placed->box.left), placed->box.right);
    double toY = fmin(fmax(label->y, placed->box.top), placed->box.bottom);
    double dx = toX - label->x;
    double dy = toY - label->y;
    double along = fmax(fabs(dx), fabs(dy));
    double out = along > label->markerHalf ? label->markerHalf / along : 1.0;
    placed->leader = 1;
    placed->fromX = label->x + dx * out;
    placed->fromY = label->y + dy * out;
    placed->toX = toX;
    placed->toY = toY;
}

static void Take(const LabelRequest* label, const PixelBox* box, int ring, int covered,
                 PlacedLabel* out)
{
    out->placed = 1;
    out->box = *box;
    out->coveredMarkers = covered;
    if (ring > 0) {
        AddLeader(label, out);
    }
}

// The places in order; the first that covers no marker is taken at once.
// Only when every place covers some are they counted, each no further than
// the fewest found so far, so a crowd costs little more than a clear spot.
static void PlaceOne(const LabelRequest* label, const NearMarkers* near, const PixelBox* bounds,
                     const PlacedLabel* earlier, int earlierCount, PlacedLabel* out)
{
    ScreenMarker own = {label->x, label->y, label->markerHalf};
    double ringStep = label->height / 2.0;
    PixelBox covering[kLabelRings * kLabelDirections];
    int coveringRing[kLabelRings * kLabelDirections];
    int coveringCount = 0;
    for (int ring = 0; ring < kLabelRings; ring++) {
        double gap = kLabelFirstGap + ring * ringStep;
        for (int direction = 0; direction < kLabelDirections; direction++) {
            PixelBox box = Candidate(label, direction, gap);
            if (!BoxInside(&box, bounds) || BoxCoversMarker(&box, &own)) {
                continue;
            }
            PixelBox spaced = GrowBox(&box, 1);
            int clear = 1;
            for (int i = 0; i < earlierCount && clear; i++) {
                clear = !earlier[i].placed || !BoxesOverlap(&spaced, &earlier[i].box);
            }
            if (!clear) {
                continue;
            }
            if (CountCoveredMarkers(near, &box, 1) == 0) {
                Take(label, &box, ring, 0, out);
                return;
            }
            covering[coveringCount] = box;
            coveringRing[coveringCount++] = ring;
        }
    }
    int best = -1;
    int bestCovered = kLabelCoverCount;
    for (int i = 0; i < coveringCount; i++) {
        int covered = CountCoveredMarkers(near, &covering[i],
                                          best < 0 ? kLabelCoverCount : bestCovered);
        if (best < 0 || covered < bestCovered) {
            best = i;
            bestCovered = covered;
        }
    }
    if (best >= 0) {
        Take(label, &covering[best], coveringRing[best], bestCovered, out);
    }
}

void PlaceLabels(const LabelRequest* labels, int count, const ScreenMarker* markers,
                 int markerCount, const PixelBox* bounds, PlacedLabel* out)
{
    NearMarkers near;
    for (int i = 0; i < count; i++) {
        memset(&out[i], 0, sizeof out[i]);
        if (!Placeable(&labels[i])) {
            continue;
        }
        CollectNear(&labels[i], markers, markerCount, &near);
        PlaceOne(&labels[i], &near, bounds, out, i, &out[i]);
    }
}
