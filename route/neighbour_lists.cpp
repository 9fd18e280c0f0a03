#include "route/neighbour_lists.h"

#include <math.h>

#include <algorithm>

// A candidate is nearer than another when its distance is smaller, or equal
// with a lower index, so that the lists do not depend on the sort's ties.
static int Nearer(double d1, int v1, double d2, int v2)
{
    return d1 < d2 || (d1 == d2 && v1 < v2);
}

// Inserts v into the sorted list of `size` entries (at most `limit`).
static void Offer(int* list, double* dist, int* size, int limit, int v, double d)
{
    if (*size == limit && !Nearer(d, v, dist[limit - 1], list[limit - 1])) {
        return;
    }
    int i = *size < limit ? (*size)++ : limit - 1;
    while (i > 0 && Nearer(d, v, dist[i - 1], list[i - 1])) {
        list[i] = list[i - 1];
        dist[i] = dist[i - 1];
        i--;
    }
    list[i] = v;
    dist[i] = d;
}

void BuildNeighbourLists(const RouteGraph* graph, int pointNodes, int* byX, NeighbourLists* lists)
{
    const double* x = graph->x;
    for (int i = 0; i < pointNodes; i++) {
        byX[i] = i;
    }
    std::sort(byX, byX + pointNodes,
              [x](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && a < b); });
    int limit = std::min(kRouteNeighbours, pointNodes - 1);
    int hasFreeEnd = graph->freeEnd >= 0;
    double dist[kRouteNeighbours];
    for (int k = 0; k < pointNodes; k++) {
        int v = byX[k];
        int* list = lists->entries + (size_t)v * lists->stride;
        double* listDistance = lists->distance + (size_t)v * lists->stride;
        int head = 0;
        if (hasFreeEnd && !IsFixedEdge(graph, v, graph->freeEnd)) {
            listDistance[head] = 0.0;
            list[head++] = graph->freeEnd;
        }
        int* near = list + head;
        int size = 0;
        // Walk outwards along x; a side is done once its x gap alone is
        // longer than the farthest neighbour kept.
        int left = k - 1;
        int right = k + 1;
        while (left >= 0 || right < pointNodes) {
            double far = size == limit ? dist[limit - 1] : INFINITY;
            int leftOpen = left >= 0 && x[v] - x[byX[left]] <= far;
            int rightOpen = right < pointNodes && x[byX[right]] - x[v] <= far;
            if (!leftOpen && !rightOpen) {
                break;
            }
            if (leftOpen) {
                int u = byX[left--];
                Offer(near, dist, &size, limit, u, NodeDistance(graph, v, u));
            }
            if (rightOpen) {
                int u = byX[right++];
                Offer(near, dist, &size, limit, u, NodeDistance(graph, v, u));
            }
        }
        for (int i = 0; i < size; i++) {
            listDistance[head + i] = dist[i];
        }
        lists->count[v] = head + size;
    }
    if (hasFreeEnd) {
        lists->count[graph->freeEnd] = 0;
    }
}
