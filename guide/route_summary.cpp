/*
 * Fills the panel's route summary: the route's length from the pin through the stops, and the
 * straight distance and compass point from the given point to the first stop.
 */
#include "guide/route_summary.h"

#include <math.h>

#include "savegame/nearest_packages.h"
#include "savegame/package_route.h"

void SummariseRoute(const int* order, int count, const PackageList* packages,
                    const PinRecord* pin, float fromX, float fromY, RouteSummary* out)
{
    out->stops = count;
    out->left = 0.0;
    out->nextDistance = 0.0;
    out->nextCompass = kCompassN;
    out->planning = 0;
    // An empty route keeps zero lengths and a north compass point.
    if (count == 0) {
        return;
    }
    PackageRouteRequest walk = {pin->set, pin->x, pin->y, 0, NULL};
    out->left = PackageRouteLength(packages, order, count, &walk);
    const PackageEntry* first = &packages->entries[order[0]];
    double dx = (double)first->x - fromX;
    double dy = (double)first->y - fromY;
    out->nextDistance = sqrt(dx * dx + dy * dy);
    out->nextCompass = CompassPoint(first->x - fromX, first->y - fromY);
}
