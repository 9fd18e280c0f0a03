#include "route/route_search.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "route/deadline.h"
#include "route/greedy_tour.h"
#include "route/local_search.h"
#include "route/neighbour_lists.h"
#include "route/route_random.h"
#include "route/tour.h"

// The longest path a double bridge moves, in nodes: local changes are
// repaired by a local search around them, which is what makes a kick cheap.
static const int kBridgeLength = 30;
// The default budget: 20 kicks a node, within these bounds. The kicks'
// cost hardly grows with the count (each changes the tour locally): 2,000
// kicks take about 0.03 s, the most about 0.8 s at 2,000 points.
static const int kFewestKicks = 2000;
static const int kMostKicks = 40000;
// A trial that has not found a shorter tour in this share of the budget (or
// in kFewestStalledKicks) has most likely settled in a local optimum that
// small changes do not leave; a fresh trial from another start tour is then
// the better use of the kicks left. On 50 to 150 points this finds the best
// known tour far more reliably than one long trial; on 1,000 points a trial
// hardly ever stalls.
static const double kStallShare = 0.15;
static const int kFewestStalledKicks = 100;
// How much later trials' greedy tours may misjudge an edge's length, at
// most: enough for another tour, not so much that it starts far worse.
static const double kStartJitter = 0.3;
// Kicks between two looks at the clock.
static const int kClockInterval = 16;

// Everything one search holds, released on one path.
struct SearchWork {
    int* listEntries;
    double* listDistance;
    int* listCount;
    int* byAxis;
    int* node;
    int* pos;
    int* bestNode;
    int* queue;
    unsigned char* queued;
    int* bridge;
};

static void ReleaseSearchWork(SearchWork* work)
{
    free(work->listEntries);
    free(work->listDistance);
    free(work->listCount);
    free(work->byAxis);
    free(work->node);
    free(work->pos);
    free(work->bestNode);
    free(work->queue);
    free(work->queued);
    free(work->bridge);
}

static int AllocateSearchWork(SearchWork* work, int nodeCount, int stride)
{
    size_t n = (size_t)nodeCount;
    memset(work, 0, sizeof *work);
    work->listEntries = (int*)malloc(n * (size_t)stride * sizeof(int));
    work->listDistance = (double*)malloc(n * (size_t)stride * sizeof(double));
    work->listCount = (int*)malloc(n * sizeof(int));
    work->byAxis = (int*)malloc(n * sizeof(int));
    work->node = (int*)malloc(n * sizeof(int));
    work->pos = (int*)malloc(n * sizeof(int));
    work->bestNode = (int*)malloc(n * sizeof(int));
    work->queue = (int*)malloc(n * sizeof(int));
    work->queued = (unsigned char*)calloc(n, 1);
    work->bridge = (int*)malloc(2 * (size_t)kBridgeLength * sizeof(int));
    return work->listEntries != NULL && work->listDistance != NULL && work->listCount != NULL &&
           work->byAxis != NULL && work->node != NULL && work->pos != NULL &&
           work->bestNode != NULL && work->queue != NULL && work->queued != NULL &&
           work->bridge != NULL;
}

int DefaultKickBudget(int nodeCount)
{
    int kicks = 20 * nodeCount;
    return kicks < kFewestKicks ? kFewestKicks : kicks > kMostKicks ? kMostKicks : kicks;
}

static double TourLength(const RouteGraph* graph, const Tour* tour)
{
    double length = 0.0;
    for (int i = 0; i < tour->count; i++) {
        length += NodeDistance(graph, tour->node[i], tour->node[i + 1 == tour->count ? 0 : i + 1]);
    }
    return length;
}

// Lays the greedy cycle out as the tour, with the nodes that are not on it
// put in. The free end of an open route without a start takes the place of
// the cycle's longest edge. An open route with a start goes from the start
// to one end of an edge of the cycle, round to the edge's other end, then to
// the free end and back to the start: the edge and end that make the first
// leg cheapest.
static void PlaceExtraNodes(const RouteGraph* graph, const int* cycle, int cycleNodes, int* node)
{
    if (graph->freeEnd < 0) {
        memcpy(node, cycle, (size_t)cycleNodes * sizeof(int));
        return;
    }
    int start = graph->fixedA < 0                 ? -1
                : graph->fixedA == graph->freeEnd ? graph->fixedB
                                                  : graph->fixedA;
    int bestEdge = 0;
    int bestForward = 1;
    double bestCost = INFINITY;
    for (int i = 0; i < cycleNodes; i++) {
        int a = cycle[i];
        int b = cycle[i + 1 == cycleNodes ? 0 : i + 1];
        double edge = NodeDistance(graph, a, b);
        // From b the route runs forward round to a; from a, backward to b.
        double forward = (start >= 0 ? NodeDistance(graph, start, b) : 0.0) - edge;
        double backward = start >= 0 ? NodeDistance(graph, start, a) - edge : INFINITY;
        if (forward < bestCost) {
            bestCost = forward;
            bestEdge = i;
            bestForward = 1;
        }
        if (backward < bestCost) {
            bestCost = backward;
            bestEdge = i;
            bestForward = 0;
        }
    }
    int count = 0;
    if (start >= 0) {
        node[count++] = start;
    }
    int first = bestForward ? bestEdge + 1 : bestEdge;
    for (int k = 0; k < cycleNodes; k++) {
        int i = (bestForward ? first + k : first - k + cycleNodes) % cycleNodes;
        node[count++] = cycle[i];
    }
    node[count] = graph->freeEnd;
}

// A double bridge near a random place: the paths B and C that follow it
// swap places, A B C D becoming A C B D. No local search move of ours undoes
// it in one step, so the search around it finds new ground.
static int Kick(LocalSearch* search, RouteRandom* random, int* scratch)
{
    Tour* tour = search->tour;
    const RouteGraph* graph = search->graph;
    int n = tour->count;
    int longest = (n - 2) / 2 < kBridgeLength ? (n - 2) / 2 : kBridgeLength;
    for (int attempt = 0; attempt < 8; attempt++) {
        int i = RandomBelow(random, n);
        int lengthB = 1 + RandomBelow(random, longest);
        int lengthC = 1 + RandomBelow(random, longest);
        int a = tour->node[i];
        int b1 = tour->node[(i + 1) % n];
        int b2 = tour->node[(i + lengthB) % n];
        int c1 = tour->node[(i + lengthB + 1) % n];
        int c2 = tour->node[(i + lengthB + lengthC) % n];
        int d = tour->node[(i + lengthB + lengthC + 1) % n];
        if (IsFixedEdge(graph, a, b1) || IsFixedEdge(graph, b2, c1) || IsFixedEdge(graph, c2, d)) {
            continue;
        }
        search->length += NodeDistance(graph, a, c1) + NodeDistance(graph, c2, b1) +
                          NodeDistance(graph, b2, d) - NodeDistance(graph, a, b1) -
                          NodeDistance(graph, b2, c1) - NodeDistance(graph, c2, d);
        int moved = lengthB + lengthC;
        for (int k = 0; k < lengthC; k++) {
            scratch[k] = tour->node[(i + lengthB + 1 + k) % n];
        }
        for (int k = 0; k < lengthB; k++) {
            scratch[lengthC + k] = tour->node[(i + 1 + k) % n];
        }
        for (int k = 0; k < moved; k++) {
            int at = (i + 1 + k) % n;
            tour->node[at] = scratch[k];
            tour->pos[scratch[k]] = at;
        }
        int ends[6] = {a, b1, b2, c1, c2, d};
        for (int k = 0; k < 6; k++) {
            QueueNode(search, ends[k]);
        }
        return 1;
    }
    return 0;
}

// Smaller gains than this are taken for rounding: a millionth of a
// millionth of the spread of the points, ten thousand times more than
// double's error on the sums involved.
static double MinGain(const RouteGraph* graph)
{
    double low[2] = {INFINITY, INFINITY};
    double high[2] = {-INFINITY, -INFINITY};
    for (int v = 0; v < graph->nodeCount; v++) {
        if (v == graph->freeEnd) {
            continue;
        }
        double c[2] = {graph->x[v], graph->y[v]};
        for (int k = 0; k < 2; k++) {
            low[k] = c[k] < low[k] ? c[k] : low[k];
            high[k] = c[k] > high[k] ? c[k] : high[k];
        }
    }
    double spread = fmax(high[0] - low[0], high[1] - low[1]);
    return fmax(spread * 1e-12, DBL_MIN);
}

// One trial: a start tour (the greedy tour, or for later trials a greedy
// tour over lengths made a little uneven at random, for another start), local
// search, then kicks until the budget is spent or `stall` kicks in a row find
// nothing shorter. Leaves the trial's best tour in work->bestNode and returns
// its length, or -1 when memory runs out; *finished is 0 when the deadline
// has passed.
static double RunTrial(LocalSearch* search, SearchWork* work, int trial, int* kicksLeft, int stall,
                       RouteRandom* random, const Deadline* deadline, int* finished)
{
    const RouteGraph* graph = search->graph;
    Tour* tour = search->tour;
    int n = graph->nodeCount;
    int pointNodes = n - (graph->freeEnd >= 0 ? 1 : 0);
    int cycleNodes = pointNodes - (graph->fixedA >= 0 ? 1 : 0);
    if (!BuildGreedyTour(graph, cycleNodes, search->lists, trial == 0 ? NULL : random, kStartJitter,
                         work->bestNode)) {
        return -1.0;
    }
    PlaceExtraNodes(graph, work->bestNode, cycleNodes, tour->node);
    IndexTour(tour);
    search->length = TourLength(graph, tour);
    for (int i = 0; i < n; i++) {
        QueueNode(search, tour->node[i]);
    }
    *finished = RunLocalSearch(search, deadline);
    memcpy(work->bestNode, tour->node, (size_t)n * sizeof(int));
    double bestLength = search->length;
    int stalled = 0;
    for (int kick = 0; *finished && *kicksLeft > 0 && stalled < stall; kick++) {
        if (kick % kClockInterval == 0 && DeadlinePassed(deadline)) {
            *finished = 0;
            break;
        }
        (*kicksLeft)--;
        stalled++;
        if (!Kick(search, random, work->bridge)) {
            continue;
        }
        *finished = RunLocalSearch(search, deadline);
        // Equal lengths are taken too: moving along a plateau finds more.
        if (*finished && search->length < bestLength + search->minGain) {
            if (search->length < bestLength - search->minGain) {
                stalled = 0;
            }
            bestLength = search->length;
            memcpy(work->bestNode, tour->node, (size_t)n * sizeof(int));
        } else {
            memcpy(tour->node, work->bestNode, (size_t)n * sizeof(int));
            IndexTour(tour);
            search->length = bestLength;
        }
    }
    return bestLength;
}

int SearchTour(const RouteGraph* graph, const SearchLimits* limits, int* order)
{
    int n = graph->nodeCount;
    int stride = kRouteNeighbours + 1;
    SearchWork work;
    if (!AllocateSearchWork(&work, n, stride)) {
        ReleaseSearchWork(&work);
        return 0;
    }
    Deadline deadline = DeadlineAfter(limits->seconds);
    int pointNodes = n - (graph->freeEnd >= 0 ? 1 : 0);
    NeighbourLists lists = {work.listEntries, work.listDistance, work.listCount, stride};
    BuildNeighbourLists(graph, pointNodes, work.byAxis, &lists);
    Tour tour = {work.node, work.pos, n};
    LocalSearch search;
    memset(&search, 0, sizeof search);
    search.graph = graph;
    search.lists = &lists;
    search.tour = &tour;
    search.queue = work.queue;
    search.queued = work.queued;
    search.minGain = MinGain(graph);

    RouteRandom random = {limits->variant};
    int stall = (int)(kStallShare * limits->kicks);
    if (stall < kFewestStalledKicks) {
        stall = kFewestStalledKicks;
    }
    int kicksLeft = limits->kicks;
    double best = INFINITY;
    int finished = 1;
    for (int trial = 0; finished && (trial == 0 || kicksLeft > 0); trial++) {
        double length =
            RunTrial(&search, &work, trial, &kicksLeft, stall, &random, &deadline, &finished);
        if (length < 0.0) {
            ReleaseSearchWork(&work);
            return 0;
        }
        if (length < best) {
            best = length;
            memcpy(order, work.bestNode, (size_t)n * sizeof(int));
        }
    }
    ReleaseSearchWork(&work);
    return 1;
}
