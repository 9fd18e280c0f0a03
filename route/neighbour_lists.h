// Each node's nearest other nodes, the only places the search looks for a
// new edge. Lists are sorted by distance, nearest first, so a search can
// stop at the first candidate that is already too far.
#ifndef HM_ROUTE_NEIGHBOUR_LISTS_H
#define HM_ROUTE_NEIGHBOUR_LISTS_H

#include "route/route_graph.h"

// Nearest neighbours kept per node.
const int kRouteNeighbours = 10;

struct NeighbourLists {
    int* entries;      // node v's list: entries[v * stride .. + count[v] - 1]
    double* distance;  // the distance to each entry, in the same places
    int* count;
    int stride;
};

// Fills lists (entries with room for nodeCount * stride, stride at least
// kRouteNeighbours + 1) with the kRouteNeighbours nearest of the nodes
// 0 .. pointNodes - 1 among themselves, ties to the lower index, found by a
// sweep along the wider axis over `byAxis` (room for pointNodes). The
// graph's free end, when
// it has one, goes first in the list of every point node except the start
// it is tied to, and gets no list of its own: a move that joins a point to
// it is found from the point.
void BuildNeighbourLists(const RouteGraph* graph, int pointNodes, int* byAxis,
                         NeighbourLists* lists);

#endif
