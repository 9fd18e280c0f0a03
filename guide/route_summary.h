// What the side panel says of the route: its stops, the length left to
// walk, and the distance and direction of the next stop.
#ifndef HM_GUIDE_ROUTE_SUMMARY_H
#define HM_GUIDE_ROUTE_SUMMARY_H

#include "guide/guide_records.h"
#include "guide/info_text.h"
#include "savegame/package_list.h"

// order[0 .. count - 1] are indices into the package list in visiting
// order. The length left runs from the pin when it is set; the next stop
// is measured from (fromX, fromY), the point the panel measures from.
void SummariseRoute(const int* order, int count, const PackageList* packages,
                    const PinRecord* pin, float fromX, float fromY, RouteSummary* out);

#endif
