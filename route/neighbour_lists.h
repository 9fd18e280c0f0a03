// Each node's candidates, the only places the search looks for a new edge.
// Lists are sorted by distance, nearest first, so a search can stop at the
// first candidate that is already too far.
#ifndef HM_ROUTE_NEIGHBOUR_LISTS_H
#define HM_ROUTE_NEIGHBOUR_LISTS_H

#include "route/route_graph.h"

// The most candidates a node's list holds, the free end not counted.
const int kMostCandidates = 24;

struct NeighbourLists {
    int* entries;      // node v's list: entries[v * stride .. + count[v] - 1]
    double* distance;  // the distance to each entry, in the same places
    int* count;
    int stride;
};

// Fills lists (entries with room for nodeCount * stride) from rows of
// candidates for the nodes 0 .. pointNodes - 1 (row v: rowEntries[v *
// rowStride ..], rowCount[v] of them, nearest first, at most
// kMostCandidates; stride is at least one more). The graph's free end, when
// it has one, goes first in the list of every point node except the start
// it is tied to, and gets no list of its own: a move that joins a point to
// it is found from the point.
void BuildNeighbourLists(const RouteGraph* graph, int pointNodes, const int* rowEntries,
                         const double* rowDistance, const int* rowCount, int rowStride,
                         NeighbourLists* lists);

#endif
