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

// The axis along which the points spread most: the sweep along it skips
// the most (along the other, points on one line would all be looked at).
static const double* WidestAxis(const RouteGraph* graph, int pointNodes)
{
    double low[2] = {INFINITY, INFINITY};
    double high[2] = {-INFINITY, -INFINITY};
    for (int v = 0; v < pointNodes; v++) {
        double c[2] = {graph->x[v], graph->y[v]};
        for (int k = 0; k < 2; k++) {
            low[k] = std::min(low[k], c[k]);
            high[k] = std::max(high[k], c[k]);
        }
    }
    return high[0] - low[0] >= high[1] - low[1] ? graph->x : graph->y;
}

void BuildNeighbourLists(const RouteGraph* graph, int pointNodes, int* byAxis,
                         NeighbourLists* lists)
{
    const double* along = WidestAxis(graph, pointNodes);
    for (int i = 0; i < pointNodes; i++) {
        byAxis[i] = i;
    }
    std::sort(byAxis, byAxis + pointNodes, [along](int a, int b) {
        return along[a] < along[b] || (along[a] == along[b] && a < b);
    });
    int limit = std::min(kRouteNeighbours, pointNodes - 1);
    int hasFreeEnd = graph->freeEnd >= 0;
    double dist[kRouteNeighbours];
    for (int k = 0; k < pointNodes; k++) {
        int v = byAxis[k];
        int* list = lists->entries + (size_t)v * lists->stride;
        double* listDistance = lists->distance + (size_t)v * lists->stride;
        int head = 0;
        if (hasFreeEnd && !IsFixedEdge(graph, v, graph->freeEnd)) {
            listDistance[head] = 0.0;
            list[head++] = graph->freeEnd;
        }
        int* near = list + head;
        int size = 0;
        // Walk outwards along the axis; a side is done once its gap along
        // the axis alone is longer than the farthest neighbour kept.
        int left = k - 1;
        int right = k + 1;
        while (left >= 0 || right < pointNodes) {
            double far = size == limit ? dist[limit - 1] : INFINITY;
            int leftOpen = left >= 0 && along[v] - along[byAxis[left]] <= far;
            int rightOpen = right < pointNodes && along[byAxis[right]] - along[v] <= far;
            if (!leftOpen && !rightOpen) {
                break;
            }
            if (leftOpen) {
                int u = byAxis[left--];
                Offer(near, dist, &size, limit, u, NodeDistance(graph, v, u));
            }
            if (rightOpen) {
                int u = byAxis[right++];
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
