#include "route/local_search.h"

// How wide the chain search looks at its first levels before it commits to
// the best-looking move, at how many first levels it tries a segment move
// when no chain gains, and how long Or-opt's paths may be.
static const int kBreadth[kChainDepth] = {5, 3, 1, 1, 1, 1, 1, 1, 1, 1};
static const int kSegmentDepth = 2;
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

// How far v lies from `from` walking the tour one way (forward: next).
static int StepsAlong(const Tour* tour, int from, int v, int forward)
{
    int offset = forward ? tour->pos[v] - tour->pos[from] : tour->pos[from] - tour->pos[v];
    return offset < 0 ? offset + tour->count : offset;
}

// A closing move of three exchanges that the 2-opt steps cannot make: with
// t2 after t1 (walking `forward`), t3 later on and t4 after t3, taking out
// (t3,t4) as well would cut the path t2 .. t3 off as a cycle; a third
// exchange (t5,t6) inside that path opens it again, and the path rejoins
// between t1 and t4: t1 t6 .. t3 t2 .. t5 t4 when t6 comes after t5, or
// t1 t6 .. t2 t3 .. t5 t4 when before. This moves whole segments (a
// cluster visited elsewhere in the tour) where a 2-opt step would have to
// lose length first.
struct SegmentClose {
    int t3;
    int t4;
    int t5;
    int t6;
    double gain;  // of the whole move, closed
};

static void FindSegmentClose(const LocalSearch* search, int t1, int t2, double gain, int forward,
                             SegmentClose* best)
{
    const Tour* tour = search->tour;
    const RouteGraph* graph = search->graph;
    const NeighbourLists* lists = search->lists;
    const int* list = lists->entries + (size_t)t2 * lists->stride;
    const double* listDistance = lists->distance + (size_t)t2 * lists->stride;
    int t2Next = TourNext(tour, t2);
    int t2Prev = TourPrev(tour, t2);
    for (int i = 0; i < lists->count[t2]; i++) {
        int t3 = list[i];
        double g1 = gain - listDistance[i];
        if (g1 <= search->minGain) {
            break;
        }
        if (t3 == t1 || t3 == t2Next || t3 == t2Prev || t3 == graph->freeEnd) {
            continue;
        }
        int t4 = forward ? TourNext(tour, t3) : TourPrev(tour, t3);
        if (t4 == t1 || IsFixedEdge(graph, t3, t4) || AddedByChain(search, t3, t4)) {
            continue;
        }
        int span = StepsAlong(tour, t2, t3, forward);
        if (span > search->longestReversal && tour->count - span > search->longestReversal) {
            continue;
        }
        double g2Open = g1 + Distance(search, t3, t4);
        const int* list4 = lists->entries + (size_t)t4 * lists->stride;
        const double* list4Distance = lists->distance + (size_t)t4 * lists->stride;
        for (int j = 0; j < lists->count[t4]; j++) {
            int t5 = list4[j];
            double g2 = g2Open - list4Distance[j];
            if (g2 <= search->minGain) {
                break;
            }
            if (t5 == t3 || StepsAlong(tour, t2, t5, forward) > span) {
                continue;
            }
            for (int side = 0; side < 2; side++) {
                // side 0: t6 after t5 (towards t3), side 1: before (towards t2).
                if ((side == 0 && t5 == t3) || (side == 1 && t5 == t2)) {
                    continue;
                }
                int t6 = (side == 0) == (forward != 0) ? TourNext(tour, t5) : TourPrev(tour, t5);
                if (IsFixedEdge(graph, t5, t6) || AddedByChain(search, t5, t6)) {
                    continue;
                }
                double closed = g2 + Distance(search, t5, t6) - Distance(search, t6, t1);
                if (closed > best->gain) {
                    SegmentClose found = {t3, t4, t5, t6, closed};
                    *best = found;
                }
            }
        }
    }
}

static void PushStep(LocalSearch* search, int t1, int t2, int t3, int t4)
{
    MakeTwoOptMove(search->tour, t1, t2, t3, t4);
    ChainStep step = {t1, t2, t3, t4};
    search->chain[search->chainLength++] = step;
}

// Makes the move FindSegmentClose found, as two or three 2-opt moves.
static void MakeSegmentClose(LocalSearch* search, int t1, int t2, int forward,
                             const SegmentClose* move)
{
    int t3 = move->t3;
    int t4 = move->t4;
    int t5 = move->t5;
    int t6 = move->t6;
    int t6After = (forward ? TourNext(search->tour, t5) : TourPrev(search->tour, t5)) == t6;
    if (t6After) {
        PushStep(search, t1, t2, t4, t3);  // t1 t3 .. t6 t5 .. t2 t4
        PushStep(search, t1, t3, t5, t6);  // t1 t6 .. t3 t5 .. t2 t4
        PushStep(search, t5, t3, t2, t4);  // t1 t6 .. t3 t2 .. t5 t4
    } else {
        PushStep(search, t1, t2, t5, t6);  // t1 t6 .. t2 t5 .. t3 t4
        PushStep(search, t5, t2, t3, t4);  // t1 t6 .. t2 t3 .. t5 t4
    }
    search->length -= move->gain;
}

// The chain so far has taken out (t1,t2) last, for a gain of `gain` before
// closing. Closes with the best (t2,t3) when that gains; otherwise goes
// deeper from the most promising ones in turn. Keeps the moves and returns 1
// as soon as closing gains, otherwise undoes its moves and returns 0.
static int ExtendChain(LocalSearch* search, int t1, int t2, double gain, int depth)
{
    Tour* tour = search->tour;
    const NeighbourLists* lists = search->lists;
    ChainCandidate candidates[kMostCandidates + 1];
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
        if (t4 == t1 || IsFixedEdge(search->graph, t3, t4) || AddedByChain(search, t3, t4) ||
            (forward ? ReversalLength(tour, t2, t4) : ReversalLength(tour, t4, t2)) >
                search->longestReversal) {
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
    // Through the free end the chain would go on from the route's far end,
    // usually far away in the array, for long reversals; its edges cost
    // nothing, so it would always look best. It only ever closes a chain.
    int tries = 0;
    int breadth = depth + 1 < kChainDepth ? kBreadth[depth] : 0;
    for (int i = 0; i < candidateCount && tries < breadth; i++) {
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
        TakeBackTwoOptMove(tour, t1, t2, t3, t4);
    }
    // No chain of 2-opt steps gains from here: a closing segment move may.
    // Tried only near the chain's start, where it costs least and finds
    // most (a cluster's visit moved elsewhere).
    if (depth < kSegmentDepth) {
        SegmentClose segment = {-1, -1, -1, -1, search->minGain};
        FindSegmentClose(search, t1, t2, gain, forward, &segment);
        if (segment.t3 >= 0) {
            MakeSegmentClose(search, t1, t2, forward, &segment);
            return 1;
        }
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
                    if (InPath(tour, v, length, dir, c) ||
                        TourGap(tour, v, c) > search->longestReversal) {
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
