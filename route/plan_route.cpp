// PlanRoute: checks the request, folds points at one position into one
// node, routes the nodes (exactly when they are few, else by the search),
// and unfolds the nodes into the points' order.
#include "route/route.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "route/exact_route.h"
#include "route/route_graph.h"
#include "route/route_search.h"

static const unsigned kDefaultVariant = 0x2545F491u;

// Everything one plan holds, released on one path.
struct PlanWork {
    int* sorted;    // the points' indices by position, then index
    int* runStart;  // where each run of one position starts in sorted
    int* nodeRun;   // node v's run; nodes are numbered by their lowest index
    double* x;      // per node
    double* y;
    int* tour;      // the search's tour through the graph
    int* sequence;  // the nodes in visiting order
};

static void ReleasePlanWork(PlanWork* work)
{
    free(work->sorted);
    free(work->runStart);
    free(work->nodeRun);
    free(work->x);
    free(work->y);
    free(work->tour);
    free(work->sequence);
}

static int ValidRequest(const RouteRequest* request, const int* order)
{
    if (request == NULL || request->count < 0 || request->kickBudget < 0) {
        return 0;
    }
    if (request->hasStart && !(isfinite(request->start.x) && isfinite(request->start.y))) {
        return 0;
    }
    if (request->count == 0) {
        return 1;
    }
    if (request->points == NULL || order == NULL) {
        return 0;
    }
    for (int i = 0; i < request->count; i++) {
        if (!isfinite(request->points[i].x) || !isfinite(request->points[i].y)) {
            return 0;
        }
    }
    return 1;
}

// Groups the points by position; returns the number of positions.
static int FoldPositions(const RoutePoint* points, int count, PlanWork* work)
{
    for (int i = 0; i < count; i++) {
        work->sorted[i] = i;
    }
    std::sort(work->sorted, work->sorted + count, [points](int a, int b) {
        if (points[a].x != points[b].x) {
            return points[a].x < points[b].x;
        }
        if (points[a].y != points[b].y) {
            return points[a].y < points[b].y;
        }
        return a < b;
    });
    int runs = 0;
    for (int i = 0; i < count; i++) {
        const RoutePoint* p = &points[work->sorted[i]];
        if (i == 0 || p->x != points[work->sorted[i - 1]].x ||
            p->y != points[work->sorted[i - 1]].y) {
            work->runStart[runs++] = i;
        }
    }
    work->runStart[runs] = count;
    for (int r = 0; r < runs; r++) {
        work->nodeRun[r] = r;
    }
    const int* sorted = work->sorted;
    const int* runStart = work->runStart;
    std::sort(work->nodeRun, work->nodeRun + runs, [sorted, runStart](int a, int b) {
        return sorted[runStart[a]] < sorted[runStart[b]];
    });
    for (int v = 0; v < runs; v++) {
        const RoutePoint* p = &points[sorted[runStart[work->nodeRun[v]]]];
        work->x[v] = p->x;
        work->y[v] = p->y;
    }
    return runs;
}

static void ReverseNodes(int* nodes, int count)
{
    for (int i = 0, j = count - 1; i < j; i++, j--) {
        int t = nodes[i];
        nodes[i] = nodes[j];
        nodes[j] = t;
    }
}

// Reads the visiting order of the point nodes off the search's tour (see
// route_graph.h for how each form is laid out).
static void ReadTour(const RouteGraph* graph, int pointNodes, int hasStart, const int* tour,
                     int* sequence)
{
    int n = graph->nodeCount;
    int anchor = 0;  // the place before the first point
    int step = 1;
    if (graph->freeEnd >= 0 && !hasStart) {
        anchor = graph->freeEnd;
    } else if (hasStart) {
        anchor = pointNodes;
    }
    int at = 0;
    while (tour[at] != anchor) {
        at++;
    }
    if (hasStart && graph->freeEnd >= 0 && tour[(at + 1) % n] == graph->freeEnd) {
        step = n - 1;  // away from the free end
    }
    int first = (graph->freeEnd >= 0 || hasStart) ? 1 : 0;
    for (int k = 0; k < pointNodes; k++) {
        sequence[k] = tour[(at + (size_t)(k + first) * (size_t)step) % (size_t)n];
    }
}

// Of the orders of equal length that differ only in direction or rotation,
// takes one by a fixed rule, so that the exact and the searched orders look
// alike: a closed route without a start begins at node 0 and goes on to the
// lower of its neighbours; others go towards the lower-numbered end.
static void SettleDirection(int* sequence, int count, int hasStart, int closed)
{
    if (closed && !hasStart) {
        int at = 0;
        while (sequence[at] != 0) {
            at++;
        }
        std::rotate(sequence, sequence + at, sequence + count);
        if (count > 2 && sequence[1] > sequence[count - 1]) {
            ReverseNodes(sequence + 1, count - 1);
        }
    } else if (closed || !hasStart) {
        if (sequence[0] > sequence[count - 1]) {
            ReverseNodes(sequence, count);
        }
    }
}

static RouteResult PlanNodes(const RouteRequest* request, int nodes, PlanWork* work)
{
    int hasStart = request->hasStart ? 1 : 0;
    int closed = request->closed ? 1 : 0;
    if (nodes + hasStart <= kExactRouteNodes) {
        double start[2] = {request->start.x, request->start.y};
        return PlanExactRoute(work->x, work->y, nodes, hasStart ? start : NULL, closed,
                              work->sequence)
                   ? kRoutePlanned
                   : kRouteNoMemory;
    }
    RouteGraph graph;
    graph.x = work->x;
    graph.y = work->y;
    graph.nodeCount = nodes + hasStart + (closed ? 0 : 1);
    graph.freeEnd = closed ? -1 : nodes + hasStart;
    graph.fixedA = !closed && hasStart ? nodes : -1;
    graph.fixedB = !closed && hasStart ? nodes + 1 : -1;
    if (hasStart) {
        work->x[nodes] = request->start.x;
        work->y[nodes] = request->start.y;
    }
    SearchLimits limits;
    limits.kicks =
        request->kickBudget > 0 ? request->kickBudget : DefaultKickBudget(graph.nodeCount);
    limits.variant = request->variant != 0 ? request->variant : kDefaultVariant;
    limits.seconds =
        request->timeLimitSeconds > 0.0 ? request->timeLimitSeconds : kRouteDefaultTimeLimit;
    limits.cancel = request->cancel;
    SearchEnd end = SearchTour(&graph, &limits, work->tour);
    if (end == kSearchNoMemory) {
        return kRouteNoMemory;
    }
    if (end == kSearchCancelled) {
        return kRouteCancelled;
    }
    ReadTour(&graph, nodes, hasStart, work->tour, work->sequence);
    return end == kSearchTimeUp ? kRouteTimeLimited : kRoutePlanned;
}

static RouteResult Plan(const RouteRequest* request, int* order, PlanWork* work)
{
    size_t count = (size_t)request->count;
    work->sorted = (int*)malloc(count * sizeof(int));
    work->runStart = (int*)malloc((count + 1) * sizeof(int));
    work->nodeRun = (int*)malloc(count * sizeof(int));
    work->x = (double*)malloc((count + 2) * sizeof(double));
    work->y = (double*)malloc((count + 2) * sizeof(double));
    work->tour = (int*)malloc((count + 2) * sizeof(int));
    work->sequence = (int*)malloc(count * sizeof(int));
    if (work->sorted == NULL || work->runStart == NULL || work->nodeRun == NULL ||
        work->x == NULL || work->y == NULL || work->tour == NULL || work->sequence == NULL) {
        return kRouteNoMemory;
    }
    int nodes = FoldPositions(request->points, request->count, work);
    RouteResult result = PlanNodes(request, nodes, work);
    if (result != kRoutePlanned && result != kRouteTimeLimited) {
        return result;
    }
    SettleDirection(work->sequence, nodes, request->hasStart, request->closed);
    int placed = 0;
    for (int k = 0; k < nodes; k++) {
        int run = work->nodeRun[work->sequence[k]];
        for (int i = work->runStart[run]; i < work->runStart[run + 1]; i++) {
            order[placed++] = work->sorted[i];
        }
    }
    return result;
}

RouteResult PlanRoute(const RouteRequest* request, int* order)
{
    if (!ValidRequest(request, order)) {
        return kRouteInvalidInput;
    }
    if (request->count == 0) {
        return kRoutePlanned;
    }
    if (request->cancel != NULL && request->cancel->load(std::memory_order_relaxed) != 0) {
        return kRouteCancelled;
    }
    PlanWork work;
    memset(&work, 0, sizeof work);
    RouteResult result = Plan(request, order, &work);
    ReleasePlanWork(&work);
    return result;
}
