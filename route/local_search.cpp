#include "route/local_search.h"

// How wide the chain search looks at its first levels before it commits to
// the best-looking move, and how long Or-opt's paths may be.
static const int kBreadth[kChainDepth] = {5, 3, 1, 1, 1, 1, 1, 1, 1, 1};
static const int kOrOptLength = 3;
// Dequeued nodes between two looks at the clock.
static const int kClockInterval = 128;

struct ChainCandidate {
    int t3;
    int t4;
    double gain;  // of the chain once (t3,t4) is out, before closing
};

void QueueNode(LocalSearch* search, int v)
{
    if (search->queued[v]) {
        return;
    }
    int n = search->tour->count;
    int at = search->queueHead + search->queueCount;
    search->queue[at >= n ? at - n : at] = v;
    search->queued[v] = 1;
    search->queueCount++;
}

static int DequeueNode(LocalSearch* search)
{
    int v = search->queue[search->queueHead];
    search->queueHead = search->queueHead + 1 == search->tour->count ? 0 : search->queueHead + 1;
    search->queueCount--;
    search->queued[v] = 0;
    return v;
}

static double Distance(const LocalSearch* search, int a, int b)
{
    return NodeDistance(search->graph, a, b);
}

// An edge this chain put in stays in: taking it out again could undo the
// chain's own work and let it run in circles.
static int AddedByChain(const LocalSearch* search, int a, int b)
{
    for (int i = 0; i < search->chainLength; i++) {
        const ChainStep* step = &search->chain[i];
        if ((step->t2 == a && step->t3 == b) || (step->t2 == b && step->t3 == a)) {
            return 1;
        }
    }
    return 0;
}

// The chain so far has taken out (t1,t2) last, for a gain of `gain` before
// closing. Closes with the best (t2,t3) when that gains; otherwise goes
// deeper from the most promising ones in turn. Keeps the moves and returns 1
// as soon as closing gains, otherwise undoes its moves and returns 0.
static int ExtendChain(LocalSearch* search, int t1, int t2, double gain, int depth)
{
    Tour* tour = search->tour;
    const NeighbourLists* lists = search->lists;
    ChainCandidate candidates[kRouteNeighbours + 1];
    int candidateCount = 0;
    int t2Next = TourNext(tour, t2);
    int t2Prev = TourPrev(tour, t2);
    // t4 must lie on t3's side that keeps the tour one cycle.
    int forward = TourNext(tour, t1) == t2;
    const int* list = lists->entries + (size_t)t2 * lists->stride;
    const double* listDistance = lists->distance + (size_t)t2 * lists->stride;
    for (int i = 0; i < lists->count[t2]; i++) {
        int t3 = list[i];
        double opened = gain - listDistance[i];
        if (opened <= search->minGain) {
            break;
        }
        if (t3 == t1 || t3 == t2Next || t3 == t2Prev) {
            continue;
        }
        int t4 = forward ? TourPrev(tour, t3) : TourNext(tour, t3);
        if (t4 == t1 || IsFixedEdge(search->graph, t3, t4) || AddedByChain(search, t3, t4)) {
            continue;
        }
        ChainCandidate candidate = {t3, t4, opened + Distance(search, t3, t4)};
        int at = candidateCount++;
        while (at > 0 && candidates[at - 1].gain < candidate.gain) {
            candidates[at] = candidates[at - 1];
            at--;
        }
        candidates[at] = candidate;
    }
    // Closing at once needs no move to be made to be tried.
    int closing = -1;
    double bestClosed = search->minGain;
    for (int i = 0; i < candidateCount; i++) {
        double closed = candidates[i].gain - Distance(search, candidates[i].t4, t1);
        if (closed > bestClosed) {
            bestClosed = closed;
            closing = i;
        }
    }
    if (closing >= 0) {
        MakeTwoOptMove(tour, t1, t2, candidates[closing].t3, candidates[closing].t4);
        ChainStep step = {t1, t2, candidates[closing].t3, candidates[closing].t4};
        search->chain[search->chainLength++] = step;
        search->length -= bestClosed;
        return 1;
    }
    if (depth + 1 == kChainDepth) {
        return 0;
    }
    // Through the free end the chain would go on from the route's far end,
    // usually far away in the array, for long reversals; its edges cost
    // nothing, so it would always look best. It only ever closes a chain.
    int tries = 0;
    for (int i = 0; i < candidateCount && tries < kBreadth[depth]; i++) {
        int t3 = candidates[i].t3;
        int t4 = candidates[i].t4;
        if (t3 == search->graph->freeEnd) {
            continue;
        }
        tries++;
        MakeTwoOptMove(tour, t1, t2, t3, t4);
        ChainStep step = {t1, t2, t3, t4};
        search->chain[search->chainLength++] = step;
        if (ExtendChain(search, t1, t4, candidates[i].gain, depth + 1)) {
            return 1;
        }
        search->chainLength--;
        MakeTwoOptMove(tour, t1, t4, t3, t2);
    }
    return 0;
}

static int ImproveByChain(LocalSearch* search, int t1)
{
    int ends[2] = {TourNext(search->tour, t1), TourPrev(search->tour, t1)};
    for (int side = 0; side < 2; side++) {
        int t2 = ends[side];
        if (IsFixedEdge(search->graph, t1, t2)) {
            continue;
        }
        search->chainLength = 0;
        if (ExtendChain(search, t1, t2, Distance(search, t1, t2), 0)) {
            for (int i = 0; i < search->chainLength; i++) {
                QueueNode(search, search->chain[i].t1);
                QueueNode(search, search->chain[i].t2);
                QueueNode(search, search->chain[i].t3);
                QueueNode(search, search->chain[i].t4);
            }
            return 1;
        }
    }
    return 0;
}

// The path of `length` nodes from `first` in direction `dir` (1 forward,
// 0 backward): does it hold v?
static int InPath(const Tour* tour, int first, int length, int dir, int v)
{
    int offset = dir ? tour->pos[v] - tour->pos[first] : tour->pos[first] - tour->pos[v];
    if (offset < 0) {
        offset += tour->count;
    }
    return offset < length;
}

// Moves the path first..last (walked in direction dir) between c and e,
// with `end` of the path next to c.
static void ApplyOrOpt(LocalSearch* search, int first, int last, int dir, int end, int c, int e)
{
    Tour* tour = search->tour;
    int pathFirst = dir ? first : last;  // in the array's direction
    int pathLast = dir ? last : first;
    int before = TourNext(tour, c) == e ? c : e;
    int after = before == c ? e : c;
    int touchesBefore = before == c ? end : (end == first ? last : first);
    int p = TourPrev(tour, pathFirst);
    int n = TourNext(tour, pathLast);
    MoveSegment(tour, pathFirst, pathLast, before, after, touchesBefore == pathFirst);
    QueueNode(search, p);
    QueueNode(search, n);
    QueueNode(search, first);
    QueueNode(search, last);
    QueueNode(search, c);
    QueueNode(search, e);
}

// Moves a path of one to three nodes that starts at v to a better place
// between two neighbours, either way round.
static int ImproveByOrOpt(LocalSearch* search, int v)
{
    Tour* tour = search->tour;
    const RouteGraph* graph = search->graph;
    const NeighbourLists* lists = search->lists;
    for (int dir = 0; dir < 2; dir++) {
        int last = v;
        for (int length = 1; length <= kOrOptLength && length + 3 <= tour->count; length++) {
            if (length > 1) {
                last = dir ? TourNext(tour, last) : TourPrev(tour, last);
            }
            int p = dir ? TourPrev(tour, v) : TourNext(tour, v);
            int n = dir ? TourNext(tour, last) : TourPrev(tour, last);
            if (IsFixedEdge(graph, p, v) || IsFixedEdge(graph, last, n)) {
                continue;
            }
            double removed =
                Distance(search, p, v) + Distance(search, last, n) - Distance(search, p, n);
            if (removed <= search->minGain) {
                continue;
            }
            for (int side = 0; side < 2; side++) {
                int end = side == 0 ? v : last;
                int other = side == 0 ? last : v;
                const int* list = lists->entries + (size_t)end * lists->stride;
                const double* listDistance = lists->distance + (size_t)end * lists->stride;
                for (int i = 0; i < lists->count[end]; i++) {
                    int c = list[i];
                    double joined = listDistance[i];
                    if (joined >= removed - search->minGain) {
                        break;
                    }
                    if (InPath(tour, v, length, dir, c)) {
                        continue;
                    }
                    int sides[2] = {TourNext(tour, c), TourPrev(tour, c)};
                    for (int k = 0; k < 2; k++) {
                        int e = sides[k];
                        if (InPath(tour, v, length, dir, e) || IsFixedEdge(graph, c, e)) {
                            continue;
                        }
                        double gain =
                            removed - joined - Distance(search, other, e) + Distance(search, c, e);
                        if (gain > search->minGain) {
                            ApplyOrOpt(search, v, last, dir, end, c, e);
                            search->length -= gain;
                            return 1;
                        }
                    }
                }
            }
        }
    }
    return 0;
}

int RunLocalSearch(LocalSearch* search, const Deadline* deadline)
{
    int sinceClock = 0;
    while (search->queueCount > 0) {
        if (++sinceClock == kClockInterval) {
            sinceClock = 0;
            if (DeadlinePassed(deadline)) {
                return 0;
            }
        }
        int v = DequeueNode(search);
        if (ImproveByChain(search, v) || ImproveByOrOpt(search, v)) {
            QueueNode(search, v);
        }
    }
    return 1;
}
