// The first tour: the greedy edge construction over the neighbour lists.
// Edges are taken shortest first while no node gets a third edge and no
// cycle closes; the paths that result are then joined end to nearest end.
// It starts the search about 15 to 20 % above the best tour, nearer than a
// nearest-neighbour walk, which leaves the search less to undo.
#ifndef HM_ROUTE_GREEDY_TOUR_H
#define HM_ROUTE_GREEDY_TOUR_H

#include "route/neighbour_lists.h"
#include "route/route_graph.h"
#include "route/route_random.h"

// Writes a tour through the nodes 0 .. pointNodes - 1 (at least 3) to
// order[0 .. pointNodes - 1]. With `random`, each edge counts as up to
// 1 + jitter times its length, for another tour each time. Returns 0 when
// memory runs out.
int BuildGreedyTour(const RouteGraph* graph, int pointNodes, const NeighbourLists* lists,
                    RouteRandom* random, double jitter, int* order);

#endif
