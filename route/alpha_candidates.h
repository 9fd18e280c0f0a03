// Candidates by alpha-nearness. A minimum 1-tree (a spanning tree and one
// edge more) is a lower bound on every tour, and under node weights pi
// (each edge costs its length plus the weights of its ends, every tour
// pays twice the weights' sum more) it gets close to the optimal tour:
// subgradient optimisation raises the weights of nodes the tree touches
// often and lowers those of its leaves, towards a tree in which every node
// has two edges. An edge's alpha is how much longer the shortest 1-tree
// that must hold it is than the shortest: the edges of a good tour have
// small alphas, far more reliably than they are short. An edge between two
// clusters is long, yet its alpha is small when the tree needs it.
#ifndef HM_ROUTE_ALPHA_CANDIDATES_H
#define HM_ROUTE_ALPHA_CANDIDATES_H

#include "route/deadline.h"
#include "route/nearby_nodes.h"
#include "route/route_graph.h"

struct AlphaChoice {
    int* entries;      // node v's candidates: entries[v * stride .. + count[v] - 1]
    double* distance;  // the distance to each, in the same places
    int* count;
    int stride;
};

// For each of the nodes 0 .. pointNodes - 1, chooses the `wanted` of the
// nodes near it (its own nearby list and the lists it is on) with the
// smallest alphas, ties to the shorter edge and then the lower index, and
// writes them to `choice` nearest first. The weights come from `rounds`
// rounds of subgradient optimisation; upperBound, the length of a known
// tour, sizes its steps. Returns 1 when chosen, 0 when memory runs out, the
// nearby edges do not join every node (then nothing is chosen), or the
// deadline passes.
int ChooseByAlpha(const RouteGraph* graph, int pointNodes, const NearbyNodes* nearby,
                  double upperBound, int rounds, int wanted, const Deadline* deadline,
                  AlphaChoice* choice);

#endif
