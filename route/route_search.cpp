#include "route/route_search.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "route/alpha_candidates.h"
#include "route/deadline.h"
#include "route/greedy_tour.h"
#include "route/local_search.h"
#include "route/nearby_nodes.h"
#include "route/neighbour_lists.h"
#include "route/route_random.h"
#include "route/tour.h"

// The longest path a double bridge moves, in nodes: local changes are
// repaired by a local search around them, which is what makes a kick cheap.
static const int kBridgeLength = 30;
// The default budget: 12 kicks a node (8 on 1,000 to 3,000 nodes, see
// kLongEdgeKicksPerNode), within these bounds. A kick's cost
// hardly grows with the count up to kFullBudgetNodes (each changes the tour
// locally); beyond, longer reversals and cache misses make each dearer, so
// the budget shrinks as the count grows and the whole search stays within
// a few seconds of processor time: at most about 3.5 s (at 5,000 points),
// 2 s for 20,000 and 4 s for 100,000 on the busy two-core machine the
// project is built on, where the time limit is 10 s.
static const int kKicksPerNode = 12;
static const int kFewestKicks = 2000;
static const int kMostKicks = 40000;
static const int kFullBudgetNodes = 5000;
// Each node's nearby nodes: its nearest, and its nearest in each quadrant.
static const int kNearest = 8;
static const int kNearestPerQuadrant = 3;
// Candidates by alpha-nearness, chosen among the nearby nodes, up to this
// many nodes (beyond, the nearby nodes themselves: the subgradient's rounds
// would cost more than the shrinking budget's search), from this many
// rounds.
static const int kMostAlphaNodes = 5000;
static const int kAlphaRounds = 50;
static const int kAlphaCandidates = 6;
// A trial that has not found a shorter tour in this share of the budget (or
// in kFewestStalledKicks) has most likely settled in a local optimum that
// small changes do not leave; a fresh trial from another start tour is then
// the better use of the kicks left. On 50 to 150 points this finds the best
// known tour far more reliably than one long trial; on 1,000 points a trial
// hardly ever stalls.
static const double kStallShare = 0.15;
static const int kFewestStalledKicks = 100;
// The search ends before its budget is spent when trials keep arriving at
// the same length: once kAgreeingTrials trials (per default budget's worth
// of kicks, so that a longer budget asks for more of them) have ended at
// the shortest length found, within kSameLength of it, more trials hardly
// ever find a shorter tour. On 100 to 300 points this saves a third to half
// of the kicks; with two trials instead of three, two similar start tours
// now and then agree on a tour 0.2 % too long.
static const int kAgreeingTrials = 3;
static const double kSameLength = 1e-9;
// How much later trials' greedy tours may misjudge an edge's length, at
// most: enough for another tour, not so much that it starts far worse.
static const double kStartJitter = 0.3;
// From kLongEdgeKickNodes up to kLongEdgeKickMostNodes nodes, this share
// of the kicks (in percent) cut the tour's long edges (see KickLongEdges),
// and the budget is kLongEdgeKicksPerNode kicks a node: such a kick leaves
// the local search far more to do than another (and finds more, so trials
// stall later), and the smaller budget keeps the time what it was; with 10
// a node, 2,000 clustered points took half as long again. On 1,000 and
// 2,000 clustered points this takes the mean gap to the best known routes
// from about 0.24 % to 0.14 % and the worst from 1.6 % to 0.5 %; uniform
// points' routes are a little longer (0.2 % rather than 0.15 % in the
// median) in less time. On fewer nodes the fresh trials from other start
// tours already find the clusters' order, and these kicks only took kicks
// from the others; on more, where kMostKicks rather than the count bounds
// the budget, they cost time (up to 80 % more on 4,000 clustered points).
// Each such kick is the best of kLongEdgeKickDraws drawn, whose cuts are
// each the longest of kLongEdgeSamples edges drawn.
static const int kLongEdgeKickNodes = 1000;
static const int kLongEdgeKickMostNodes = 3000;
static const int kLongEdgeKicksPerNode = 8;
static const int kLongEdgeKickPercent = 2;
static const int kLongEdgeKickDraws = 8;
static const int kLongEdgeSamples = 32;
// Kicks between two looks at the clock.
static const int kClockInterval = 16;

// Everything one search holds, released on one path.
struct SearchWork {
    int* nearbyEntries;
    double* nearbyDistance;
    int* nearbyCount;
    int* chosenEntries;
    double* chosenDistance;
    int* chosenCount;
    int* listEntries;
    double* listDistance;
    int* listCount;
    int* node;
    int* pos;
    int* bestNode;
    int* queue;
    unsigned char* queued;
    int* journal;
};

static void ReleaseSearchWork(SearchWork* work)
{
    free(work->nearbyEntries);
    free(work->nearbyDistance);
    free(work->nearbyCount);
    free(work->chosenEntries);
    free(work->chosenDistance);
    free(work->chosenCount);
    free(work->listEntries);
    free(work->listDistance);
    free(work->listCount);
    free(work->node);
    free(work->pos);
    free(work->bestNode);
    free(work->queue);
    free(work->queued);
    free(work->journal);
}

// Room for more moves than a kick's local search has ever made.
static size_t JournalRoom(int nodeCount)
{
    return (size_t)nodeCount + 1000;
}

static int AllocateSearchWork(SearchWork* work, int nodeCount, int stride, int nearbyStride)
{
    size_t n = (size_t)nodeCount;
    memset(work, 0, sizeof *work);
    work->nearbyEntries = (int*)malloc(n * (size_t)nearbyStride * sizeof(int));
    work->nearbyDistance = (double*)malloc(n * (size_t)nearbyStride * sizeof(double));
    work->nearbyCount = (int*)malloc(n * sizeof(int));
    work->chosenEntries = (int*)malloc(n * (size_t)kMostCandidates * sizeof(int));
    work->chosenDistance = (double*)malloc(n * (size_t)kMostCandidates * sizeof(double));
    work->chosenCount = (int*)malloc(n * sizeof(int));
    work->listEntries = (int*)malloc(n * (size_t)stride * sizeof(int));
    work->listDistance = (double*)malloc(n * (size_t)stride * sizeof(double));
    work->listCount = (int*)malloc(n * sizeof(int));
    work->node = (int*)malloc(n * sizeof(int));
    work->pos = (int*)malloc(n * sizeof(int));
    work->bestNode = (int*)malloc(n * sizeof(int));
    work->queue = (int*)malloc(n * sizeof(int));
    work->queued = (unsigned char*)calloc(n, 1);
    work->journal = (int*)malloc(4 * JournalRoom(nodeCount) * sizeof(int));
    return work->nearbyEntries != NULL && work->nearbyDistance != NULL &&
           work->nearbyCount != NULL && work->chosenEntries != NULL &&
           work->chosenDistance != NULL && work->chosenCount != NULL &&
           work->listEntries != NULL && work->listDistance != NULL && work->listCount != NULL &&
           work->node != NULL && work->pos != NULL &&
           work->bestNode != NULL && work->queue != NULL && work->queued != NULL &&
           work->journal != NULL;
}

// Up to about 50,000 nodes no move is too long; beyond, the longest
// shrinks as the count grows, so that the local search's work grows about
// as the count does.
static int LongestReversal(int nodeCount)
{
    return nodeCount <= 50000 ? nodeCount : (int)(1250000000.0 / nodeCount);
}

static int LongEdgeKicks(int nodeCount)
{
    return nodeCount >= kLongEdgeKickNodes && nodeCount <= kLongEdgeKickMostNodes;
}

int DefaultKickBudget(int nodeCount)
{
    if (nodeCount > kFullBudgetNodes) {
        int kicks = (int)((double)kMostKicks * kFullBudgetNodes / nodeCount);
        return kicks < kFewestKicks ? kFewestKicks : kicks;
    }
    int perNode = LongEdgeKicks(nodeCount) ? kLongEdgeKicksPerNode : kKicksPerNode;
    int kicks = perNode * nodeCount;
    return kicks < kFewestKicks ? kFewestKicks : kicks > kMostKicks ? kMostKicks : kicks;
}

static double NodesLength(const RouteGraph* graph, const int* node, int count)
{
    double length = 0.0;
    for (int i = 0; i < count; i++) {
        length += NodeDistance(graph, node[i], node[i + 1 == count ? 0 : i + 1]);
    }
    return length;
}

static double TourLength(const RouteGraph* graph, const Tour* tour)
{
    return NodesLength(graph, tour->node, tour->count);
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

// Puts the three paths that follow place i (of lengths[0..2] nodes) back in
// reverse order, each kept the way it runs: A B C D becomes A D C B, which
// changes all four edges between them. No local search move of ours undoes
// it in one step, so the search around it finds new ground.
struct ThreePaths {
    int first[3];
    int last[3];
    int before;  // the node before the first path
    int after;   // the node after the last
};

static ThreePaths FindThreePaths(const Tour* tour, int i, const int* lengths)
{
    int n = tour->count;
    ThreePaths paths;
    int at = i + 1;
    for (int p = 0; p < 3; p++) {
        paths.first[p] = tour->node[at % n];
        paths.last[p] = tour->node[(at + lengths[p] - 1) % n];
        at += lengths[p];
    }
    paths.before = tour->node[i % n];
    paths.after = tour->node[at % n];
    return paths;
}

// How much longer the tour gets when the paths come back in reverse order.
static double RearrangementChange(const RouteGraph* graph, const ThreePaths* paths)
{
    const int sequence[3] = {2, 1, 0};
    double change = 0.0;
    int oldEnd = paths->before;
    int newEnd = paths->before;
    for (int k = 0; k < 3; k++) {
        change -= NodeDistance(graph, oldEnd, paths->first[k]);
        oldEnd = paths->last[k];
        int p = sequence[k];
        change += NodeDistance(graph, newEnd, paths->first[p]);
        newEnd = paths->last[p];
    }
    return change + NodeDistance(graph, newEnd, paths->after) -
           NodeDistance(graph, oldEnd, paths->after);
}

static void RearrangePaths(LocalSearch* search, int i, const int* lengths)
{
    Tour* tour = search->tour;
    ThreePaths paths = FindThreePaths(tour, i, lengths);
    const int* first = paths.first;
    const int* last = paths.last;
    int before = paths.before;
    int after = paths.after;
    double change = RearrangementChange(search->graph, &paths);
    // The whole stretch turned round, then each path in it turned back.
    ReverseBetween(tour, before, first[0], last[2], after);
    int previous = before;
    for (int p = 2; p >= 0; p--) {
        int next = p > 0 ? last[p - 1] : after;
        ReverseBetween(tour, previous, last[p], first[p], next);
        previous = last[p];
    }
    search->length += change;
    QueueNode(search, before);
    QueueNode(search, after);
    for (int p = 0; p < 3; p++) {
        QueueNode(search, first[p]);
        QueueNode(search, last[p]);
    }
}

static int CutsFixedEdge(const LocalSearch* search, int i, const int* lengths)
{
    const Tour* tour = search->tour;
    int n = tour->count;
    int at = i;
    for (int k = 0; k < 3; k++) {
        if (IsFixedEdge(search->graph, tour->node[at % n], tour->node[(at + 1) % n])) {
            return 1;
        }
        at += lengths[k];
    }
    return IsFixedEdge(search->graph, tour->node[at % n], tour->node[(at + 1) % n]);
}

// A kick near a random place: the three short paths that follow it are put
// back in reverse order.
static int Kick(LocalSearch* search, RouteRandom* random)
{
    Tour* tour = search->tour;
    int n = tour->count;
    int longest = (n - 2) / 3 < kBridgeLength ? (n - 2) / 3 : kBridgeLength;
    for (int attempt = 0; attempt < 8; attempt++) {
        int i = RandomBelow(random, n);
        int lengths[3];
        for (int k = 0; k < 3; k++) {
            lengths[k] = 1 + RandomBelow(random, longest);
        }
        if (CutsFixedEdge(search, i, lengths)) {
            continue;
        }
        RearrangePaths(search, i, lengths);
        return 1;
    }
    return 0;
}

// A kick whose cuts lie near one another in the plane, wherever they are
// along the tour: the paths between them, perhaps long (a whole cluster's
// visit), change places at a small cost.
static int KickNearby(LocalSearch* search, RouteRandom* random)
{
    Tour* tour = search->tour;
    const RouteGraph* graph = search->graph;
    const NeighbourLists* lists = search->lists;
    int n = tour->count;
    for (int attempt = 0; attempt < 8; attempt++) {
        int a = RandomBelow(random, n);
        if (a == graph->freeEnd || lists->count[a] == 0) {
            continue;
        }
        // Three nodes among a's candidates and theirs.
        int cut[4] = {a, -1, -1, -1};
        int ok = 1;
        for (int k = 1; k < 4 && ok; k++) {
            const int* list = lists->entries + (size_t)a * lists->stride;
            int b = list[RandomBelow(random, lists->count[a])];
            if (b != graph->freeEnd && lists->count[b] > 0 && RandomBelow(random, 2)) {
                const int* listB = lists->entries + (size_t)b * lists->stride;
                b = listB[RandomBelow(random, lists->count[b])];
            }
            for (int j = 0; j < k; j++) {
                ok = ok && b != cut[j];
            }
            cut[k] = b;
        }
        if (!ok) {
            continue;
        }
        int offset[3];
        for (int k = 0; k < 3; k++) {
            int o = tour->pos[cut[k + 1]] - tour->pos[a];
            offset[k] = o < 0 ? o + n : o;
        }
        std::sort(offset, offset + 3);
        if (offset[2] >= n - 1 || offset[2] > search->longestReversal) {
            continue;
        }
        int lengths[3] = {offset[0], offset[1] - offset[0], offset[2] - offset[1]};
        if (lengths[0] == 0 || lengths[1] == 0 || lengths[2] == 0 ||
            CutsFixedEdge(search, tour->pos[a], lengths)) {
            continue;
        }
        RearrangePaths(search, tour->pos[a], lengths);
        return 1;
    }
    return 0;
}

// Of `samples` edges of the tour drawn at random, the place of the longest.
static int LongEdgeAt(const LocalSearch* search, RouteRandom* random, int samples)
{
    const Tour* tour = search->tour;
    int n = tour->count;
    int best = RandomBelow(random, n);
    double bestLength = NodeDistance(search->graph, tour->node[best], tour->node[(best + 1) % n]);
    for (int s = 1; s < samples; s++) {
        int i = RandomBelow(random, n);
        double length = NodeDistance(search->graph, tour->node[i], tour->node[(i + 1) % n]);
        if (length > bestLength) {
            bestLength = length;
            best = i;
        }
    }
    return best;
}

// A kick whose four cuts are among the tour's longest edges, wherever they
// lie: on clustered points those are the edges between clusters, so the
// paths between the cuts are whole clusters' visits, and putting them back
// in reverse order visits the clusters in another order. Neither the local
// search nor a kick between nearby places makes such a change: its cuts lie
// a cluster apart or more. Of a few such kicks drawn, the one that lengthens
// the tour least is made; a kick drawn blindly mostly joins far clusters
// and costs a long local search to repair.
static int KickLongEdges(LocalSearch* search, RouteRandom* random)
{
    int n = search->tour->count;
    int bestCut = -1;
    int bestLengths[3] = {0, 0, 0};
    double bestChange = INFINITY;
    int drawn = 0;
    for (int attempt = 0; attempt < 8 * kLongEdgeKickDraws && drawn < kLongEdgeKickDraws;
         attempt++) {
        int cut[4];
        for (int k = 0; k < 4; k++) {
            cut[k] = LongEdgeAt(search, random, kLongEdgeSamples);
        }
        std::sort(cut, cut + 4);
        int lengths[3] = {cut[1] - cut[0], cut[2] - cut[1], cut[3] - cut[2]};
        if (lengths[0] == 0 || lengths[1] == 0 || lengths[2] == 0 || cut[3] - cut[0] >= n - 1 ||
            cut[3] - cut[0] > search->longestReversal || CutsFixedEdge(search, cut[0], lengths)) {
            continue;
        }
        drawn++;
        ThreePaths paths = FindThreePaths(search->tour, cut[0], lengths);
        double change = RearrangementChange(search->graph, &paths);
        if (change < bestChange) {
            bestChange = change;
            bestCut = cut[0];
            memcpy(bestLengths, lengths, sizeof lengths);
        }
    }
    if (bestCut < 0) {
        return 0;
    }
    RearrangePaths(search, bestCut, bestLengths);
    return 1;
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
static double RunTrial(LocalSearch* search, SearchWork* work, const NeighbourLists* nearby,
                       int trial, int* kicksLeft, int stall, RouteRandom* random,
                       const Deadline* deadline, int* finished)
{
    const RouteGraph* graph = search->graph;
    Tour* tour = search->tour;
    int n = graph->nodeCount;
    int pointNodes = n - (graph->freeEnd >= 0 ? 1 : 0);
    int cycleNodes = pointNodes - (graph->fixedA >= 0 ? 1 : 0);
    if (!BuildGreedyTour(graph, cycleNodes, nearby, trial == 0 ? NULL : random, kStartJitter,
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
    double bestLength = search->length;
    int stalled = 0;
    for (int kick = 0; *finished && *kicksLeft > 0 && stalled < stall; kick++) {
        if (kick % kClockInterval == 0 && DeadlinePassed(deadline)) {
            *finished = 0;
            break;
        }
        (*kicksLeft)--;
        stalled++;
        ClearJournal(tour);
        // On 1,000 to 3,000 nodes a few kicks between long edges; of the
        // rest, half near a random place, half between places near one
        // another in the plane: those re-order whole clusters.
        int kicked;
        if (LongEdgeKicks(n) && RandomBelow(random, 100) < kLongEdgeKickPercent) {
            kicked = KickLongEdges(search, random);
        } else {
            kicked = RandomBelow(random, 2) ? KickNearby(search, random) : Kick(search, random);
        }
        if (!kicked) {
            continue;
        }
        *finished = RunLocalSearch(search, deadline);
        // Equal lengths are taken too: moving along a plateau finds more.
        if (*finished && search->length < bestLength + search->minGain) {
            if (search->length < bestLength - search->minGain) {
                stalled = 0;
            }
            bestLength = search->length;
        } else if (UndoJournal(tour)) {
            search->length = bestLength;
        } else {
            // Too many moves to take back (never seen): the search goes on
            // from here.
            bestLength = search->length;
        }
    }
    memcpy(work->bestNode, tour->node, (size_t)n * sizeof(int));
    return bestLength;
}


// The candidate lists: by alpha-nearness from the nearby nodes, or the
// nearby nodes themselves. The first greedy tour sizes the subgradient's
// steps.
static int ChooseCandidates(const RouteGraph* graph, int pointNodes, SearchWork* work,
                            const NeighbourLists* nearby, NeighbourLists* lists,
                            const Deadline* deadline)
{
    int cycleNodes = pointNodes - (graph->fixedA >= 0 ? 1 : 0);
    if (pointNodes <= kMostAlphaNodes) {
        if (!BuildGreedyTour(graph, cycleNodes, nearby, NULL, 0.0, work->bestNode)) {
            return 0;
        }
        double upper = 0.0;
        for (int i = 0; i < cycleNodes; i++) {
            upper += NodeDistance(graph, work->bestNode[i], work->bestNode[(i + 1) % cycleNodes]);
        }
        AlphaChoice choice = {work->chosenEntries, work->chosenDistance, work->chosenCount,
                              kMostCandidates};
        NearbyNodes rows = {work->nearbyEntries, work->nearbyDistance, work->nearbyCount,
                            nearby->stride, 0, 0};
        if (ChooseByAlpha(graph, pointNodes, &rows, upper, kAlphaRounds, kAlphaCandidates,
                          deadline, &choice)) {
            BuildNeighbourLists(graph, pointNodes, work->chosenEntries, work->chosenDistance,
                                work->chosenCount, kMostCandidates, lists);
            return 1;
        }
    }
    BuildNeighbourLists(graph, pointNodes, nearby->entries, nearby->distance, nearby->count,
                        nearby->stride, lists);
    return 1;
}

SearchEnd SearchTour(const RouteGraph* graph, const SearchLimits* limits, int* order)
{
    int n = graph->nodeCount;
    int stride = kMostCandidates + 1;
    NearbyNodes nearbyNodes;
    nearbyNodes.nearest = kNearest;
    nearbyNodes.perQuadrant = kNearestPerQuadrant;
    nearbyNodes.stride = nearbyNodes.nearest + 4 * nearbyNodes.perQuadrant;
    SearchWork work;
    if (!AllocateSearchWork(&work, n, stride, nearbyNodes.stride)) {
        ReleaseSearchWork(&work);
        return kSearchNoMemory;
    }
    Deadline deadline = DeadlineAfter(limits->seconds, limits->cancel);
    int pointNodes = n - (graph->freeEnd >= 0 ? 1 : 0);
    nearbyNodes.entries = work.nearbyEntries;
    nearbyNodes.distance = work.nearbyDistance;
    nearbyNodes.count = work.nearbyCount;
    NeighbourLists nearby = {work.nearbyEntries, work.nearbyDistance, work.nearbyCount,
                             nearbyNodes.stride};
    NeighbourLists lists = {work.listEntries, work.listDistance, work.listCount, stride};
    if (!FindNearbyNodes(graph, pointNodes, &nearbyNodes) ||
        !ChooseCandidates(graph, pointNodes, &work, &nearby, &lists, &deadline)) {
        ReleaseSearchWork(&work);
        return kSearchNoMemory;
    }
    Tour tour = {work.node, work.pos, n, work.journal, (int)JournalRoom(n), 0, 0};
    LocalSearch search;
    memset(&search, 0, sizeof search);
    search.graph = graph;
    search.lists = &lists;
    search.tour = &tour;
    search.queue = work.queue;
    search.queued = work.queued;
    search.minGain = MinGain(graph);
    search.longestReversal = LongestReversal(n);

    RouteRandom random = {limits->variant};
    int stall = (int)(kStallShare * limits->kicks);
    if (stall < kFewestStalledKicks) {
        stall = kFewestStalledKicks;
    }
    int kicksLeft = limits->kicks;
    double budgets = (double)limits->kicks / DefaultKickBudget(n);
    int agreementWanted = (int)ceil(kAgreeingTrials * (budgets > 1.0 ? budgets : 1.0));
    int agreeing = 0;  // trials that ended at the shortest length so far
    int firstTrialKicks = 0;
    double best = INFINITY;
    int finished = 1;
    // When the first trial took most of the budget (as on 2,000 points and
    // more), a new one would have too few kicks to settle and end longer than
    // the best, so the search ends there.
    for (int trial = 0; finished && agreeing < agreementWanted &&
                        (trial == 0 || (kicksLeft > 0 && 2 * firstTrialKicks <= limits->kicks));
         trial++) {
        double length = RunTrial(&search, &work, &nearby, trial, &kicksLeft, stall, &random,
                                 &deadline, &finished);
        if (length < 0.0) {
            ReleaseSearchWork(&work);
            return kSearchNoMemory;
        }
        if (trial == 0) {
            firstTrialKicks = limits->kicks - kicksLeft;
        }
        // Measured afresh: the length kept move by move drifts by rounding.
        length = NodesLength(graph, work.bestNode, n);
        if (trial == 0 || length < best - kSameLength * best) {
            best = length;
            agreeing = 1;
            memcpy(order, work.bestNode, (size_t)n * sizeof(int));
        } else if (length <= best + kSameLength * best) {
            agreeing++;
        }
    }
    ReleaseSearchWork(&work);
    if (DeadlineCancelled(&deadline)) {
        return kSearchCancelled;
    }
    return finished ? kSearchDone : kSearchTimeUp;
}
