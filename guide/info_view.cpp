/*
 * Fills an InfoView for one frame: ComputeInfoView converts the pointer to world coordinates,
 * marks the nearest package within a screen radius, and lists the packages nearest the pin or the
 * view's centre. ComputeFilteredInfoView runs it over a copy holding only the packages the height
 * filter keeps, then maps every index back to the full list.
 */
#include "guide/info_view.h"

#include <math.h>

#include <stdlib.h>

#include "guide/height_filter.h"
#include "view/viewer_constants.h"

void ComputeInfoView(const ViewGeometry* view, const PackageList* packages, const PinRecord* pin,
                     int pointerInside, int mouseX, int mouseY, InfoView* out)
{
    // Reset first so a pointer off the map leaves no marked package or old position behind.
    out->pointerOnMap = 0;
    out->pointerX = 0.0f;
    out->pointerY = 0.0f;
    out->markedIndex = -1;
    if (pointerInside) {
        out->pointerOnMap = ClientToWorld(view, mouseX, mouseY, &out->pointerX, &out->pointerY);
    }
    if (out->pointerOnMap) {
        // The nearest package in the world is the nearest on the screen: the
        // plane is drawn at one scale in both directions.
        NearPackage under;
        // The pixel radius becomes world units: divided by pixels per view unit, times world units
        // per view unit; at 400 pixels per view unit and a half extent of 2048 that is 10 / 400 *
        // 2048 = 51.2.
        double radius = kMarkRadiusPixels / PixelsPerViewUnit(view) * kWorldHalfExtent;
        if (FindNearestPackages(packages, out->pointerX, out->pointerY, 1, &under) == 1 &&
            under.distance <= radius) {
            out->markedIndex = under.index;
        }
    }

    out->fromPin = pin->set;
    if (pin->set) {
        out->fromX = pin->x;
        out->fromY = pin->y;
    } else {
        ViewCentreInWorld(view, &out->fromX, &out->fromY);
    }
    out->nearCount =
        FindNearestPackages(packages, out->fromX, out->fromY, kNearestListed, out->nearest);
}

void ComputeFilteredInfoView(const ViewGeometry* view, const PackageList* packages, int filter,
                             const PinRecord* pin, int pointerInside, int mouseX, int mouseY,
                             InfoView* out)
{
    PackageList kept = {NULL, 0, 0};
    int* listIndex = NULL;
    // Only a filter other than all, over a non-empty list, needs a copy; otherwise both pointers
    // stay NULL and the check below takes the unfiltered path, as it does when either allocation
    // fails.
    if (filter != kShowAllHeights && packages->packageCount > 0) {
        size_t room = (size_t)packages->packageCount;
        kept.entries = (PackageEntry*)malloc(room * sizeof(PackageEntry));
        listIndex = (int*)malloc(room * sizeof(int));
    }
    if (kept.entries == NULL || listIndex == NULL) {
        free(kept.entries);
        free(listIndex);
        ComputeInfoView(view, packages, pin, pointerInside, mouseX, mouseY, out);
        return;
    }
    kept.capacity = packages->packageCount;
    kept.packageCount = KeepHeights(packages, filter, listIndex, kept.entries);
    ComputeInfoView(view, &kept, pin, pointerInside, mouseX, mouseY, out);
    // ComputeInfoView's indices point into the kept copy; listIndex turns them back, so a kept
    // entry 2 that came from entry 7 of packages is reported as 7.
    if (out->markedIndex >= 0) {
        out->markedIndex = listIndex[out->markedIndex];
    }
    for (int i = 0; i < out->nearCount; i++) {
        out->nearest[i].index = listIndex[out->nearest[i].index];
    }
    free(kept.entries);
    free(listIndex);
}
