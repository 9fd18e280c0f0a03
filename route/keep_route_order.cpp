#include "route/route.h"

int KeepRouteOrder(const int* oldOrder, int oldCount, const int* oldToNew, int* newOrder)
{
    int kept = 0;
    for (int i = 0; i < oldCount; i++) {
        int old = oldOrder[i];
        if (old < 0 || old >= oldCount || oldToNew[old] < 0) {
            continue;
        }
        newOrder[kept++] = oldToNew[old];
    }
    return kept;
}
