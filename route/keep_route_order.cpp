/*
 * Renumbers an old order through oldToNew, dropping indices that are out of range or mapped to a
 * negative value, and returns how many remain.
 */
#include "route/route.h"

int KeepRouteOrder(const int* oldOrder, int orderCount, const int* oldToNew, int oldPoints,
                   int* newOrder)
{
    int kept = 0;
    for (int i = 0; i < orderCount; i++) {
        int old = oldOrder[i];
        if (old < 0 || old >= oldPoints || oldToNew[old] < 0) {
            continue;
        }
        newOrder[kept++] = oldToNew[old];
    }
    return kept;
}
