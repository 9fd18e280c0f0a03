/*
 * Builds a first tour from the neighbour lists. CollectEdges gathers each listed pair once and
 * sorts the pairs shortest first. An edge is then accepted when both its ends have a free slot and
 * the union-find shows they lie on different paths. JoinFragments links the resulting paths, end
 * to nearest end, into one cycle, and that cycle is walked from node 0 into order.
 */
#include "route/greedy_tour.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "route/route_random.h"

struct CandidateEdge {
    double length;
    int a;
    int b;
};

// Everything one construction holds, released on one path.
struct GreedyWork {
    CandidateEdge* edges;
    // Slot 0 is filled before slot 1, so a node's degree is the number of its non-negative slots.
    int* link;          // two per node, -1 when free
    int* parent;        // union-find over the paths built so far
    int* fragmentEnds;  // two per path: its ends
    int* open;          // the paths not yet joined
};

static void ReleaseGreedyWork(GreedyWork* work)
{
    free(work->edges);
    free(work->link);
    free(work->parent);
    free(work->fragmentEnds);
    free(work->open);
}

// Path halving: each step points v at its grandparent, which keeps later finds short.
static int FindRoot(int* parent, int v)
{
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

static int Degree(const int* link, int v)
{
    return (link[2 * v] >= 0) + (link[2 * v + 1] >= 0);
}

static void Link(int* link, int a, int b)
{
    // Both ends must have degree below 2; the first free slot takes the new neighbour.
    link[2 * a + (link[2 * a] >= 0)] = b;
    link[2 * b + (link[2 * b] >= 0)] = a;
}

static int InList(const NeighbourLists* lists, int v, int u)
{
    const int* list = lists->entries + (size_t)v * lists->stride;
    for (int i = 0; i < lists->count[v]; i++) {
        if (list[i] == u) {
            return 1;
        }
    }
    return 0;
}

// Each pair once, whichever of the two lists holds it.
static int CollectEdges(const RouteGraph* graph, int pointNodes, const NeighbourLists* lists,
                        RouteRandom* random, double jitter, CandidateEdge* edges)
{
    int count = 0;
    for (int v = 0; v < pointNodes; v++) {
        const int* list = lists->entries + (size_t)v * lists->stride;
        for (int i = 0; i < lists->count[v]; i++) {
            int u = list[i];
            // Nodes beyond the points, and the free end, are left out of the construction.
            if (u >= pointNodes || u == graph->freeEnd) {
                continue;
            }
            // A pair seen from its higher end is kept only when the lower end's list lacks it;
            // otherwise it was already taken from there.
            if (v < u || !InList(lists, u, v)) {
                edges[count].length = NodeDistance(graph, v, u);
                if (random != NULL) {
                    edges[count].length *= 1.0 + jitter * RandomFraction(random);
                }
                edges[count].a = v < u ? v : u;
                edges[count].b = v < u ? u : v;
                count++;
            }
        }
    }
    // Equal lengths go to the lower a, then the lower b, so ties give the same tour every run.
    std::sort(edges, edges + count, [](const CandidateEdge& e, const CandidateEdge& f) {
        if (e.length != f.length) {
            return e.length < f.length;
        }
        return e.a != f.a ? e.a < f.a : e.b < f.b;
    });
    return count;
}

// Joins the paths into one cycle: from the end of the first, always to the
// nearest end of a path not yet joined, then back to the first's start.
static void JoinFragments(const RouteGraph* graph, int pointNodes, GreedyWork* work)
{
    int* link = work->link;
    int fragments = 0;
    for (int v = 0; v < pointNodes; v++) {
        int degree = Degree(link, v);
        if (degree == 2) {
            continue;
        }
        int end = v;
        // From a path end, walk along degree-2 nodes, always away from the node just left, to the
        // path's other end. An isolated node is both of its own ends.
        if (degree == 1) {
            int prev = v;
            end = link[2 * v] >= 0 ? link[2 * v] : link[2 * v + 1];
            while (Degree(link, end) == 2) {
                int next = link[2 * end] != prev ? link[2 * end] : link[2 * end + 1];
                prev = end;
                end = next;
            }
        }
        // Each path once, from its lower-numbered end.
        if (end < v) {
            continue;
        }
        work->fragmentEnds[2 * fragments] = v;
        work->fragmentEnds[2 * fragments + 1] = end;
        fragments++;
    }
    // Fragment 0 starts the cycle, and the rest wait in open.
    for (int f = 1; f < fragments; f++) {
        work->open[f - 1] = f;
    }
    int openCount = fragments - 1;
    int tail = work->fragmentEnds[1];
    while (openCount > 0) {
        int best = 0;
        int bestSide = 0;
        double bestLength = INFINITY;
        for (int i = 0; i < openCount; i++) {
            for (int side = 0; side < 2; side++) {
                int end = work->fragmentEnds[2 * work->open[i] + side];
                double length = NodeDistance(graph, tail, end);
                if (length < bestLength) {
                    bestLength = length;
                    best = i;
                    bestSide = side;
                }
            }
        }
        int f = work->open[best];
        Link(link, tail, work->fragmentEnds[2 * f + bestSide]);
        tail = work->fragmentEnds[2 * f + 1 - bestSide];
        // Swapping in the last open entry removes the chosen one in constant time; the changed
        // order only decides which of equal distances wins.
        work->open[best] = work->open[--openCount];
    }
    // Closes the cycle at the first end of fragment 0, whose other end began the joining.
    Link(link, tail, work->fragmentEnds[0]);
}

int BuildGreedyTour(const RouteGraph* graph, int pointNodes, const NeighbourLists* lists,
                    RouteRandom* random, double jitter, int* order)
{
    GreedyWork work;
    memset(&work, 0, sizeof work);
    size_t n = (size_t)pointNodes;
    // One slot per list entry, since each entry yields at most one edge.
    work.edges = (CandidateEdge*)malloc(n * (size_t)lists->stride * sizeof(CandidateEdge));
    work.link = (int*)malloc(2 * n * sizeof(int));
    work.parent = (int*)malloc(n * sizeof(int));
    work.fragmentEnds = (int*)malloc(2 * n * sizeof(int));
    work.open = (int*)malloc(n * sizeof(int));
    if (work.edges == NULL || work.link == NULL || work.parent == NULL ||
        work.fragmentEnds == NULL || work.open == NULL) {
        ReleaseGreedyWork(&work);
        return 0;
    }
    for (int v = 0; v < pointNodes; v++) {
        work.link[2 * v] = -1;
        work.link[2 * v + 1] = -1;
        work.parent[v] = v;
    }
    int edgeCount = CollectEdges(graph, pointNodes, lists, random, jitter, work.edges);
    for (int i = 0; i < edgeCount; i++) {
        int a = work.edges[i].a;
        int b = work.edges[i].b;
        // A node with two edges is full, because a third would branch the path.
        if (Degree(work.link, a) == 2 || Degree(work.link, b) == 2) {
            continue;
        }
        int ra = FindRoot(work.parent, a);
        int rb = FindRoot(work.parent, b);
        // A shared root means a and b already lie on one path, so this edge would close a cycle
        // early.
        if (ra == rb) {
            continue;
        }
        work.parent[ra] = rb;
        Link(work.link, a, b);
    }
    JoinFragments(graph, pointNodes, &work);

    int prev = -1;
    int v = 0;
    // Starting from node 0, each step takes the link that is not the node just left; prev = -1
    // makes the first step take slot 0.
    for (int i = 0; i < pointNodes; i++) {
        order[i] = v;
        int next = work.link[2 * v] != prev ? work.link[2 * v] : work.link[2 * v + 1];
        prev = v;
        v = next;
    }
    ReleaseGreedyWork(&work);
    return 1;
}
