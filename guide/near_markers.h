// The markers near one place on the screen, binned in square cells, so that
// how many of them a box covers is found by looking only at those in the
// cells under the box: what keeps placing a label among thousands of
// markers cheap. Pure; nothing is allocated: the record has room for
// kNearMarkerRoom markers, and a crowd larger than that is searched whole.
#ifndef HM_GUIDE_NEAR_MARKERS_H
#define HM_GUIDE_NEAR_MARKERS_H

#include "guide/guide_view.h"

const int kNearMarkerRoom = 2048;
const int kNearMarkerCells = 16;  // cells along each side of the region

struct NearMarkers {
    const ScreenMarker* markers;  // all the markers, as given
    int markerCount;
    int binned;   // 1: those near the region are in the cells; 0: all are searched
    double left;  // the region's corner, in pixels
    double top;
    double perCell;  // cells per pixel: 1 / a cell's side
    double reach;  // the largest half side of a binned marker
    int cellStart[kNearMarkerCells * kNearMarkerCells + 1];
    int items[kNearMarkerRoom];  // indices into markers, cell by cell
};

// Bins the markers of markers[0 .. count - 1] that touch `region`, each in
// the cell of its centre (the nearest cell for a centre outside the
// region). Boxes asked about later must lie inside the region. Keeps
// pointing at `markers`, which must outlive the record's use.
void BinNearMarkers(const ScreenMarker* markers, int count, const PixelBox* region,
                    NearMarkers* near);

// How many of the markers `box` covers (BoxCoversMarker), counting no
// further than `enough` (0 when that is below 1).
int CountCoveredMarkers(const NearMarkers* near, const PixelBox* box, int enough);

#endif
