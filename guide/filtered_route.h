// The route through the packages the height filter keeps: the viewer's
// route and the tool's render plan it the same way.
#ifndef HM_GUIDE_FILTERED_ROUTE_H
#define HM_GUIDE_FILTERED_ROUTE_H

#include "savegame/package_list.h"
#include "savegame/package_route.h"

// PlanPackageRoute through the packages of `packages` that `filter`
// (HeightFilter) keeps; the order comes back in the indices of `packages`
// (`order` has room for all of them). Returns what PlanPackageRoute
// returns, 0 also when memory runs out.
int PlanFilteredRoute(const PackageList* packages, int filter, const PackageRouteRequest* request,
                      int* order, int* count);

#endif
