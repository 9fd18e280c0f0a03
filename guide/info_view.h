// What the information layer shows in one frame, found once per frame from
// the view, the package list, the pin and the pointer: the world position
// under the pointer, the package marked under it, and the packages nearest
// to the pin (or, without one, to the view's centre). Pure.
#ifndef HM_GUIDE_INFO_VIEW_H
#define HM_GUIDE_INFO_VIEW_H

#include "guide/guide_records.h"
#include "view/view_geometry.h"
#include "savegame/nearest_packages.h"

// A package is marked when it lies this close to the pointer on the screen.
const double kMarkRadiusPixels = 10.0;
// Packages in the nearest list.
const int kNearestListed = 5;

struct InfoView {
    int pointerOnMap;  // the pointer is over the map square
    float pointerX;    // the world position under it
    float pointerY;
    int markedIndex;   // the package marked under the pointer, or -1
    int fromPin;       // the list is measured from the pin (else the centre)
    float fromX;       // the point it is measured from
    float fromY;
    int nearCount;
    NearPackage nearest[kNearestListed];
};

// `pointerInside`: the pointer is over the client area at (mouseX, mouseY).
void ComputeInfoView(const ViewGeometry* view, const PackageList* packages, const PinRecord* pin,
                     int pointerInside, int mouseX, int mouseY, InfoView* out);

// The same among the packages the height filter (HeightFilter) keeps; the
// indices it gives are those of `packages`. Short of memory, it measures
// them all.
void ComputeFilteredInfoView(const ViewGeometry* view, const PackageList* packages, int filter,
                             const PinRecord* pin, int pointerInside, int mouseX, int mouseY,
                             InfoView* out);

#endif
