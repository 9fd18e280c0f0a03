/*
 * Plans the route through only the packages the height filter keeps, then maps that route back to
 * indices of the full list.
 */
#include "guide/filtered_route.h"

#include <stdlib.h>

#include "guide/height_filter.h"

int PlanFilteredRoute(const PackageList* packages, int filter, const PackageRouteRequest* request,
                      int* order, int* count)
{
    *count = 0;
    // At least one slot, so an empty list still gets real buffers to pass on.
    size_t room = (size_t)(packages->packageCount > 0 ? packages->packageCount : 1);
    PackageList kept = {(PackageEntry*)malloc(room * sizeof(PackageEntry)), 0, (int)room};
    int* listIndex = (int*)malloc(room * sizeof(int));
    int planned = 0;
    if (kept.entries != NULL && listIndex != NULL) {
        kept.packageCount = KeepHeights(packages, filter, listIndex, kept.entries);
        planned = PlanPackageRoute(&kept, request, order, count);
    }
    if (planned) {
        for (int i = 0; i < *count; i++) {
            // The planner's order indexes `kept`. listIndex, filled by KeepHeights, turns each
            // kept index back into its index in `packages`.
            order[i] = listIndex[order[i]];
        }
    }
    free(kept.entries);
    free(listIndex);
    return planned;
}
