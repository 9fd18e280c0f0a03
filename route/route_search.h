// The search for a short tour through every node of a route graph: the
// greedy tour, local search to a local optimum, then iterated local search:
// a small random change (a double bridge: two neighbouring paths swap
// places), local search around it, and the result kept when it is no longer
// than before. When that stops finding shorter tours, a new trial starts
// from another tour; the shortest tour of all trials is the result. The
// search ends early when several trials end at the same length, or when too
// few kicks are left for a new trial to settle.
#ifndef HM_ROUTE_ROUTE_SEARCH_H
#define HM_ROUTE_ROUTE_SEARCH_H

#include <atomic>

#include "route/route_graph.h"

struct SearchLimits {
    int kicks;  // double bridges to try, at most
    unsigned variant;
    double seconds;                  // ends the search early when it runs out
    const std::atomic<int>* cancel;  // ends it when raised; may be NULL
};

enum SearchEnd {
    kSearchNoMemory = 0,
    kSearchDone,
    kSearchTimeUp,     // the tour is complete, but the limit ended the search
    kSearchCancelled,  // the tour is complete, but no longer wanted
};

// The kicks a graph of nodeCount nodes gets by default.
int DefaultKickBudget(int nodeCount);

// Writes a tour through all of the graph's nodes (at least 5) to
// order[0 .. nodeCount - 1]. The graph's nodes are laid out as the planner
// makes them: the points, then the start when there is one, then the free
// end when there is one.
SearchEnd SearchTour(const RouteGraph* graph, const SearchLimits* limits, int* order);

#endif
