// For each node, the nodes near it that a short tour may join it to: its
// nearest few, and its nearest few in each quadrant around it. The quadrant
// neighbours reach out of a cluster: a node on a cluster's rim has its
// nearest nodes all in its own cluster, but its nearest in the quadrant that
// faces away lies in the next cluster, and the edges between clusters that a
// good tour needs are among those.
#ifndef HM_ROUTE_NEARBY_NODES_H
#define HM_ROUTE_NEARBY_NODES_H

#include "route/route_graph.h"

// The most nearest nodes, and nearest in each quadrant, a list may ask for.
const int kNearbyMostNearest = 10;
const int kNearbyMostPerQuadrant = 4;

struct NearbyNodes {
    int* entries;      // node v's list: entries[v * stride .. + count[v] - 1]
    double* distance;  // the distance to each entry, in the same places
    int* count;
    int stride;  // at least nearest + 4 * perQuadrant
    int nearest;
    int perQuadrant;
};

// Fills `nearby` (entries and distance with room for pointNodes * stride,
// count for pointNodes) for the nodes 0 .. pointNodes - 1 of the graph:
// each node's `nearest` nearest and `perQuadrant` nearest in each quadrant
// (a node may be both), nearest first, ties to the lower index. Uses a tree
// over the points, so that it takes about O(n log n); returns 0 when memory
// runs out.
int FindNearbyNodes(const RouteGraph* graph, int pointNodes, NearbyNodes* nearby);

#endif
