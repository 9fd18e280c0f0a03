/*
 * Bins the markers that touch a region into a 16 by 16 grid of square cells with a counting sort,
 * so that CountCoveredMarkers tests only the markers in the cells a box reaches. BinNearMarkers
 * must run first: it fills what the count reads, namely the grid's origin and scale, the largest
 * marker half side, each cell's start offset and the marker indices. When more markers touch the
 * region than the record holds, binned stays 0 and each count scans every marker instead.
 */
#include "guide/near_markers.h"

// The cell a position falls in along one axis, the nearest one for a
// position beyond the region (or no number); `perCell` is 1 / the cell's
// side.
static int CellAlong(double position, double origin, double perCell)
{
    // Example: an origin of 100 and a perCell of 0.05 (a 320-pixel region) put position 260 at
    // index 8; a NaN index fails the test below and lands in cell 0.
    double index = (position - origin) * perCell;
    if (!(index >= 0.0)) {
        return 0;
    }
    return index >= kNearMarkerCells ? kNearMarkerCells - 1 : (int)index;
}

void BinNearMarkers(const ScreenMarker* markers, int count, const PixelBox* region,
                    NearMarkers* near)
{
    near->markers = markers;
    near->markerCount = count;
    near->binned = 0;
    near->left = region->left;
    near->top = region->top;
    int side = region->right - region->left;
    if (region->bottom - region->top > side) {
        side = region->bottom - region->top;
    }
    // Cells are square and sized by the region's longer side; a region no more than 16 pixels
    // across gets one-pixel cells.
    near->perCell = side > kNearMarkerCells ? (double)kNearMarkerCells / side : 1.0;
    near->reach = 0.0;

    // One pass over all the markers picks the near ones and their cells;
    // then they are put in order cell by cell.
    int nearIndex[kNearMarkerRoom];
    short nearCell[kNearMarkerRoom];
    int nearCount = 0;
    const int cells = kNearMarkerCells * kNearMarkerCells;
    // cellStart has cells + 1 entries; each count goes into entry cell + 1, so the prefix sum
    // below turns the counts into each cell's first slot in items.
    for (int c = 0; c <= cells; c++) {
        near->cellStart[c] = 0;
    }
    for (int i = 0; i < count; i++) {
        const ScreenMarker* marker = &markers[i];
        if (!BoxCoversMarker(region, marker)) {
            continue;
        }
        // Too many near markers: binned stays 0, so every later count searches all the markers.
        if (nearCount == kNearMarkerRoom) {
            return;
        }
        int cell = CellAlong(marker->y, near->top, near->perCell) * kNearMarkerCells +
                   CellAlong(marker->x, near->left, near->perCell);
        nearIndex[nearCount] = i;
        nearCell[nearCount++] = (short)cell;
        near->cellStart[cell + 1]++;
        if (marker->half > near->reach) {
            near->reach = marker->half;
        }
    }
    for (int c = 0; c < cells; c++) {
        near->cellStart[c + 1] += near->cellStart[c];
    }
    int filled[kNearMarkerCells * kNearMarkerCells];
    // filled moves forward through each cell's slots, so within a cell the markers keep their
    // order in the list.
    for (int c = 0; c < cells; c++) {
        filled[c] = near->cellStart[c];
    }
    for (int k = 0; k < nearCount; k++) {
        near->items[filled[nearCell[k]]++] = nearIndex[k];
    }
    near->binned = 1;
}

int CountCoveredMarkers(const NearMarkers* near, const PixelBox* box, int enough)
{
    int covered = 0;
    if (enough < 1) {
        return 0;
    }
    if (!near->binned) {
        for (int i = 0; i < near->markerCount && covered < enough; i++) {
            covered += BoxCoversMarker(box, &near->markers[i]);
        }
        return covered;
    }
    // A marker under the box has its centre within `reach` of it.
    int firstColumn = CellAlong(box->left - near->reach, near->left, near->perCell);
    int lastColumn = CellAlong(box->right + near->reach, near->left, near->perCell);
    int firstRow = CellAlong(box->top - near->reach, near->top, near->perCell);
    int lastRow = CellAlong(box->bottom + near->reach, near->top, near->perCell);
    for (int row = firstRow; row <= lastRow; row++) {
        for (int column = firstColumn; column <= lastColumn; column++) {
            int c = row * kNearMarkerCells + column;
            for (int k = near->cellStart[c]; k < near->cellStart[c + 1]; k++) {
                covered += BoxCoversMarker(box, &near->markers[near->items[k]]);
                if (covered >= enough) {
                    return covered;
                }
            }
        }
    }
    return covered;
}
