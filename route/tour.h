// A tour kept as an array of nodes and each node's place in it. Moves are
// made of path reversals; a reversal turns the shorter side of the cycle
// around, which gives the same cycle, so a move never costs more than half
// the tour. Which way round the array runs is therefore not fixed: moves are
// named by the edges they take out and put in, never by a direction.
#ifndef HM_ROUTE_TOUR_H
#define HM_ROUTE_TOUR_H

struct Tour {
    int* node;  // node[i]: the node at place i
    int* pos;   // pos[v]: the place of node v
    int count;
    // When `journal` is not NULL, every 2-opt move is written to it (four
    // nodes a move, room for journalRoom moves), so that the moves made
    // since it was last emptied can be taken back: far cheaper than a copy
    // of a large tour when a change is tried and mostly given up.
    int* journal;
    int journalRoom;
    int journalCount;
    int journalFull;  // a move did not fit: the journal cannot take back
};

inline int TourNext(const Tour* tour, int v)
{
    int p = tour->pos[v] + 1;
    return tour->node[p == tour->count ? 0 : p];
}

inline int TourPrev(const Tour* tour, int v)
{
    int p = tour->pos[v];
    return tour->node[p == 0 ? tour->count - 1 : p - 1];
}

// How many places a reversal of the path from `from` to `to` (in the
// array's direction) rewrites: the shorter side of the cycle.
inline int ReversalLength(const Tour* tour, int from, int to)
{
    int length = tour->pos[to] - tour->pos[from];
    length = (length < 0 ? length + tour->count : length) + 1;
    return 2 * length > tour->count ? tour->count - length : length;
}

// How far apart along the tour two nodes are, either way round.
inline int TourGap(const Tour* tour, int a, int b)
{
    int gap = tour->pos[a] - tour->pos[b];
    gap = gap < 0 ? -gap : gap;
    return 2 * gap > tour->count ? tour->count - gap : gap;
}

// Sets pos from node.
void IndexTour(Tour* tour);

// Reverses the path that runs from `from` to `to` in the array's direction.
void ReversePath(Tour* tour, int from, int to);

// Takes out the edges (t1,t2) and (t3,t4) and puts in (t2,t3) and (t4,t1).
// The four must make a 2-opt move: t4 follows t3 the way t1 follows t2.
void MakeTwoOptMove(Tour* tour, int t1, int t2, int t3, int t4);

// Turns the path first..last round in place, where `before` comes just
// before first and `after` just after last (walking either way).
void ReverseBetween(Tour* tour, int before, int first, int last, int after);

// Takes back the move (t1,t2,t3,t4), the last one made, and takes it out of
// the journal as well: a search that tries moves and backs out of them
// leaves only the moves it keeps there.
void TakeBackTwoOptMove(Tour* tour, int t1, int t2, int t3, int t4);

// Empties the journal.
void ClearJournal(Tour* tour);

// Takes back every move in the journal, last first, and empties it.
// Returns 0 (and takes nothing back) when a move did not fit.
int UndoJournal(Tour* tour);

// Moves the path first..last (first before last in the array's direction)
// between the neighbours c and d, with c next to `first` when cTouchesFirst,
// else next to `last`. c and d lie outside the path, and d follows c in the
// array's direction.
void MoveSegment(Tour* tour, int first, int last, int c, int d, int cTouchesFirst);

#endif
