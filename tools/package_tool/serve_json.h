// What the serve command sends: the packages left, in the fields of
// `list --format json`, with the pickups of the last change; and for a point
// of the map, the nearest packages and the route, in the fields of
// `nearest --format json` and `route --format json`, computed by the same
// functions.
#ifndef HM_TOOLS_PACKAGE_TOOL_SERVE_JSON_H
#define HM_TOOLS_PACKAGE_TOOL_SERVE_JSON_H

#include <string>

#include "savegame/package_list.h"

// How many nearest packages the page lists, as the viewer's panel.
const int kServedNearestCount = 5;

// {"count": N, "packages": [...], "collected": [...], "new": K, "change": C}:
// `collected` the packages the last change took away, `new` how many it
// added, `change` counts the changes since the server started.
std::string ServedPackagesJson(const PackageList* packages, const PackageList* collected,
                               int added, unsigned change);

// {"from": {...}, "nearest": [...], "route": {"total": T, "stops": [...]}}:
// the packages nearest to (x, y) and an open route from there through every
// package that has a place on the map. Empty when memory runs out.
std::string NearJson(const PackageList* packages, float x, float y);

#endif
