// Local search over the neighbour lists: chains of 2-opt moves in the manner
// of Lin and Kernighan, and Or-opt moves of paths of one to three nodes.
// Only queued nodes are looked at ("don't-look bits"): a node is queued at
// the start and again whenever an edge at it changes, so after a small
// change only its surroundings are searched again.
#ifndef HM_ROUTE_LOCAL_SEARCH_H
#define HM_ROUTE_LOCAL_SEARCH_H

#include "route/deadline.h"
#include "route/neighbour_lists.h"
#include "route/route_graph.h"
#include "route/tour.h"

// How many 2-opt moves one chain may string together.
const int kChainDepth = 10;

// One 2-opt move of a chain: took out (t1,t2) and (t3,t4), put in (t2,t3)
// and (t4,t1).
struct ChainStep {
    int t1;
    int t2;
    int t3;
    int t4;
};

struct LocalSearch {
    const RouteGraph* graph;
    const NeighbourLists* lists;
    Tour* tour;
    int* queue;  // a ring of room for every node
    unsigned char* queued;
    int queueHead;
    int queueCount;
    ChainStep chain[kChainDepth + 3];  // a closing segment move takes three steps
    int chainLength;
    double minGain;  // smaller gains are rounding, not improvement
    // The most places one move may rewrite: on very large tours, moves
    // that would turn long stretches of the array round are passed over.
    int longestReversal;
    double length;   // the tour's length, kept up to date move by move
};

void QueueNode(LocalSearch* search, int v);

// Improves the tour until no queued node finds an improving move, or until
// the deadline passes (then returns 0 and the queue may hold nodes still).
int RunLocalSearch(LocalSearch* search, const Deadline* deadline);

#endif
