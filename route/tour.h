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

// Sets pos from node.
void IndexTour(Tour* tour);

// Reverses the path that runs from `from` to `to` in the array's direction.
void ReversePath(Tour* tour, int from, int to);

// Takes out the edges (t1,t2) and (t3,t4) and puts in (t2,t3) and (t4,t1).
// The four must make a 2-opt move: t4 follows t3 the way t1 follows t2.
void MakeTwoOptMove(Tour* tour, int t1, int t2, int t3, int t4);

// Moves the path first..last (first before last in the array's direction)
// between the neighbours c and d, with c next to `first` when cTouchesFirst,
// else next to `last`. c and d lie outside the path, and d follows c in the
// array's direction.
void MoveSegment(Tour* tour, int first, int last, int c, int d, int cTouchesFirst);

#endif
