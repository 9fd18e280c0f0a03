/*
 * Finds the shortest order through a handful of points. For every subset of the points still to
 * place and every point in it, it fills in the shortest path from the origin through that subset
 * ending at that point, along with the point before it. The cheapest full-set entry is then walked
 * back through those predecessors into order. Both tables are freed together on every return after
 * allocation.
 */
#include "route/exact_route.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "route/route_graph.h"

// Everything one plan holds, released on one path.
struct ExactWork {
    // Index example with k = 3: the set of points 0 and 2 is mask 5, so its path ending at point 2
    // sits at 5 * 3 + 2 = 17.
    double* length;       // [set * count + last]: the shortest path through set ending at last
    // A signed char is enough because k stays within kExactRouteNodes, as the header requires.
    signed char* before;  // the point before `last` on that path, -1 for the first
};

static void ReleaseExactWork(ExactWork* work)
{
    free(work->length);
    free(work->before);
}

int PlanExactRoute(const double* x, const double* y, int count, const double* start, int closed,
                   int* order)
{
    // Without a start a closed route begins at point 0, which then plays
    // the start's part and leaves the others to the subsets.
    int first = (closed && start == NULL) ? 1 : 0;
    int k = count - first;
    double originX = start != NULL ? start[0] : x[0];
    double originY = start != NULL ? start[1] : y[0];
    // An open route without a start has no origin, so any point may begin it at no cost.
    int hasOrigin = start != NULL || closed;
    if (first == 1) {
        order[0] = 0;
    }
    if (k == 0) {
        return 1;
    }
    // With k = 12 this is 4096 sets times 12 ends: 49152 entries in each table.
    size_t sets = (size_t)1 << k;
    ExactWork work;
    memset(&work, 0, sizeof work);
    work.length = (double*)malloc(sets * (size_t)k * sizeof(double));
    work.before = (signed char*)malloc(sets * (size_t)k);
    if (work.length == NULL || work.before == NULL) {
        ReleaseExactWork(&work);
        return 0;
    }
    for (size_t i = 0; i < sets * (size_t)k; i++) {
        work.length[i] = INFINITY;
    }
    for (int j = 0; j < k; j++) {
        int p = first + j;
        size_t at = ((size_t)1 << j) * (size_t)k + (size_t)j;
        work.length[at] = hasOrigin ? PointDistance(originX, originY, x[p], y[p]) : 0.0;
        work.before[at] = -1;
    }
    // Ascending order is enough because each step only writes to a strictly larger set, so every
    // entry is final before it is read.
    for (size_t set = 1; set < sets; set++) {
        for (int j = 0; j < k; j++) {
            double here = work.length[set * (size_t)k + (size_t)j];
            if (!(set & ((size_t)1 << j)) || here == INFINITY) {
                continue;
            }
            for (int t = 0; t < k; t++) {
                if (set & ((size_t)1 << t)) {
                    continue;
                }
                size_t at = (set | ((size_t)1 << t)) * (size_t)k + (size_t)t;
                double length =
                    here + PointDistance(x[first + j], y[first + j], x[first + t], y[first + t]);
                if (length < work.length[at]) {
                    work.length[at] = length;
                    work.before[at] = (signed char)j;
                }
            }
        }
    }
    size_t all = sets - 1;
    int last = 0;
    double best = INFINITY;
    for (int j = 0; j < k; j++) {
        double length = work.length[all * (size_t)k + (size_t)j];
        if (closed) {
            length += PointDistance(x[first + j], y[first + j], originX, originY);
        }
        if (length < best) {
            best = length;
            last = j;
        }
    }
    size_t set = all;
    // Fills order from the back, stopping at first so that a fixed point 0 keeps order[0].
    for (int place = count - 1; place >= first; place--) {
        order[place] = first + last;
        int previous = work.before[set * (size_t)k + (size_t)last];
        set &= ~((size_t)1 << last);
        last = previous;
    }
    ReleaseExactWork(&work);
    return 1;
}
