/*
 * Copies each point node's candidate row, cut to kMostCandidates, into its neighbour list, with
 * the graph's free end placed first at distance 0 unless IsFixedEdge says the node's edge to it is
 * fixed; the free end's own list is emptied.
 */
#include "route/neighbour_lists.h"

void BuildNeighbourLists(const RouteGraph* graph, int pointNodes, const int* rowEntries,
                         const double* rowDistance, const int* rowCount, int rowStride,
                         NeighbourLists* lists)
{
    int hasFreeEnd = graph->freeEnd >= 0;
    for (int v = 0; v < pointNodes; v++) {
        int* list = lists->entries + (size_t)v * lists->stride;
        double* listDistance = lists->distance + (size_t)v * lists->stride;
        int head = 0;
        if (hasFreeEnd && !IsFixedEdge(graph, v, graph->freeEnd)) {
            listDistance[head] = 0.0;
            list[head++] = graph->freeEnd;
        }
        // With the free end in front, a list holds up to kMostCandidates + 1 entries, hence
        // stride's extra room.
        int count = rowCount[v] < kMostCandidates ? rowCount[v] : kMostCandidates;
        for (int i = 0; i < count; i++) {
            list[head + i] = rowEntries[(size_t)v * rowStride + i];
            listDistance[head + i] = rowDistance[(size_t)v * rowStride + i];
        }
        lists->count[v] = head + count;
    }
    if (hasFreeEnd) {
        lists->count[graph->freeEnd] = 0;
    }
}
