// The 1-trees are spanning trees of the nearby nodes' edges (each node's
// own list and the lists it is on), found by Prim's method with a heap, and
// the alphas are read off the last one: an edge's alpha is its weight less
// the heaviest edge on the tree's path between its ends (binary lifting
// finds that in log n steps). The 1-tree's extra edge joins the leaf whose
// cheapest other edge is the most expensive, which gives the highest bound.
#include "route/alpha_candidates.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

// How far the subgradient steps go at first, and how many rounds without a
// higher bound halve them.
static const double kFirstStepScale = 1.0;
static const int kPatience = 5;
// The most candidates a node may ask for.
static const int kMostWanted = 16;

struct HeapEntry {
    double key;
    int node;
};

struct NearbyEdge {
    int node;
    double length;
};

// Everything one choice holds, released on one path.
struct AlphaWork {
    int* first;  // node v's edges: edge[first[v] .. first[v + 1] - 1]
    NearbyEdge* edge;
    double* pi;
    double* bestPi;
    double* key;
    int* parent;
    double* parentWeight;
    unsigned char* inTree;
    int* degree;
    double* direction;
    int* added;  // the nodes in the order the tree took them
    HeapEntry* heap;
    int* depth;
    int* up;  // binary lifting: up[k * n + v] is v's 2^k-th ancestor
    double* upMax;
    int levels;
    int nodeCount;
};

static void ReleaseAlphaWork(AlphaWork* work)
{
    free(work->first);
    free(work->edge);
    free(work->pi);
    free(work->bestPi);
    free(work->key);
    free(work->parent);
    free(work->parentWeight);
    free(work->inTree);
    free(work->degree);
    free(work->direction);
    free(work->added);
    free(work->heap);
    free(work->depth);
    free(work->up);
    free(work->upMax);
}

// The same sum whichever end comes first, so that a tree edge's weight and
// the same edge's weight met later are the same double.
static double Weight(const AlphaWork* work, int e, int a, int b)
{
    return work->edge[e].length + (work->pi[a] + work->pi[b]);
}

static bool HeapAfter(const HeapEntry& a, const HeapEntry& b)
{
    return a.key > b.key || (a.key == b.key && a.node > b.node);
}

// The nearby edges, both ways, each once, as lists per node sorted by node.
static int BuildEdges(const NearbyNodes* nearby, int n, AlphaWork* work)
{
    work->first = (int*)calloc((size_t)n + 1, sizeof(int));
    if (work->first == NULL) {
        return 0;
    }
    size_t total = 0;
    for (int v = 0; v < n; v++) {
        for (int i = 0; i < nearby->count[v]; i++) {
            int u = nearby->entries[(size_t)v * nearby->stride + i];
            work->first[v + 1]++;
            work->first[u + 1]++;
            total += 2;
        }
    }
    work->edge = (NearbyEdge*)malloc((total > 0 ? total : 1) * sizeof(NearbyEdge));
    int* fill = (int*)malloc((size_t)n * sizeof(int));
    if (work->edge == NULL || fill == NULL) {
        free(fill);
        return 0;
    }
    for (int v = 0; v < n; v++) {
        work->first[v + 1] += work->first[v];
        fill[v] = work->first[v];
    }
    for (int v = 0; v < n; v++) {
        for (int i = 0; i < nearby->count[v]; i++) {
            int u = nearby->entries[(size_t)v * nearby->stride + i];
            double d = nearby->distance[(size_t)v * nearby->stride + i];
            work->edge[fill[v]++] = NearbyEdge{u, d};
            work->edge[fill[u]++] = NearbyEdge{v, d};
        }
    }
    free(fill);
    int kept = 0;
    for (int v = 0; v < n; v++) {
        int begin = work->first[v];
        int end = work->first[v + 1];
        std::sort(work->edge + begin, work->edge + end,
                  [](const NearbyEdge& a, const NearbyEdge& b) { return a.node < b.node; });
        work->first[v] = kept;
        for (int i = begin; i < end; i++) {
            if (i == begin || work->edge[i].node != work->edge[i - 1].node) {
                work->edge[kept++] = work->edge[i];
            }
        }
    }
    work->first[n] = kept;
    return 1;
}

static int AllocateAlphaWork(int n, size_t edges, AlphaWork* work)
{
    size_t count = (size_t)n;
    int levels = 1;
    while (((size_t)1 << levels) < count) {
        levels++;
    }
    work->levels = levels;
    work->nodeCount = n;
    work->pi = (double*)calloc(count, sizeof(double));
    work->bestPi = (double*)calloc(count, sizeof(double));
    work->key = (double*)malloc(count * sizeof(double));
    work->parent = (int*)malloc(count * sizeof(int));
    work->parentWeight = (double*)malloc(count * sizeof(double));
    work->inTree = (unsigned char*)malloc(count);
    work->degree = (int*)malloc(count * sizeof(int));
    work->direction = (double*)calloc(count, sizeof(double));
    work->added = (int*)malloc(count * sizeof(int));
    work->heap = (HeapEntry*)malloc((edges + 1) * sizeof(HeapEntry));
    work->depth = (int*)malloc(count * sizeof(int));
    work->up = (int*)malloc((size_t)levels * count * sizeof(int));
    work->upMax = (double*)malloc((size_t)levels * count * sizeof(double));
    return work->pi != NULL && work->bestPi != NULL && work->key != NULL &&
           work->parent != NULL && work->parentWeight != NULL && work->inTree != NULL &&
           work->degree != NULL && work->direction != NULL && work->added != NULL &&
           work->heap != NULL && work->depth != NULL && work->up != NULL &&
           work->upMax != NULL;
}

// The minimum spanning tree under the current weights, from node 0; its
// weight, or -1 when the edges do not reach every node. Sets degree.
static double SpanningTree(AlphaWork* work)
{
    int n = work->nodeCount;
    for (int v = 0; v < n; v++) {
        work->key[v] = INFINITY;
        work->parent[v] = -1;
        work->inTree[v] = 0;
        work->degree[v] = 0;
    }
    int heapSize = 0;
    work->key[0] = 0.0;
    work->heap[heapSize++] = HeapEntry{0.0, 0};
    int added = 0;
    double weight = 0.0;
    while (heapSize > 0) {
        std::pop_heap(work->heap, work->heap + heapSize, HeapAfter);
        HeapEntry top = work->heap[--heapSize];
        int v = top.node;
        if (work->inTree[v] || top.key != work->key[v]) {
            continue;
        }
        work->inTree[v] = 1;
        work->added[added++] = v;
        if (work->parent[v] >= 0) {
            weight += top.key;
            work->parentWeight[v] = top.key;
            work->degree[v]++;
            work->degree[work->parent[v]]++;
        }
        for (int e = work->first[v]; e < work->first[v + 1]; e++) {
            int u = work->edge[e].node;
            if (work->inTree[u]) {
                continue;
            }
            double w = Weight(work, e, v, u);
            if (w < work->key[u]) {
                work->key[u] = w;
                work->parent[u] = v;
                work->heap[heapSize++] = HeapEntry{w, u};
                std::push_heap(work->heap, work->heap + heapSize, HeapAfter);
            }
        }
    }
    return added == n ? weight : -1.0;
}

// Adds the 1-tree's extra edge to the degrees; returns its weight.
static double ExtraEdge(AlphaWork* work)
{
    int n = work->nodeCount;
    int bestLeaf = -1;
    double bestWeight = -INFINITY;
    for (int v = 0; v < n; v++) {
        if (work->degree[v] != 1) {
            continue;
        }
        double cheapest = INFINITY;
        for (int e = work->first[v]; e < work->first[v + 1]; e++) {
            int u = work->edge[e].node;
            if (u == work->parent[v] || work->parent[u] == v) {
                continue;  // the leaf's tree edge
            }
            cheapest = fmin(cheapest, Weight(work, e, v, u));
        }
        if (cheapest < INFINITY && cheapest > bestWeight) {
            bestWeight = cheapest;
            bestLeaf = v;
        }
    }
    if (bestLeaf < 0) {
        return 0.0;
    }
    work->degree[bestLeaf]++;
    for (int e = work->first[bestLeaf]; e < work->first[bestLeaf + 1]; e++) {
        int u = work->edge[e].node;
        if (u != work->parent[bestLeaf] && work->parent[u] != bestLeaf &&
            Weight(work, e, bestLeaf, u) == bestWeight) {
            work->degree[u]++;
            break;
        }
    }
    return bestWeight;
}

// Subgradient optimisation of the weights; leaves the best in bestPi.
// Returns 0 when the edges do not reach every node or the deadline passes.
static int OptimiseWeights(AlphaWork* work, double upperBound, int rounds,
                           const Deadline* deadline)
{
    int n = work->nodeCount;
    double best = -INFINITY;
    double scale = kFirstStepScale;
    int sinceBetter = 0;
    for (int round = 0; round <= rounds; round++) {
        if (DeadlinePassed(deadline)) {
            return 0;
        }
        double tree = SpanningTree(work);
        if (tree < 0.0) {
            return 0;
        }
        double bound = tree + ExtraEdge(work);
        for (int v = 0; v < n; v++) {
            bound -= 2.0 * work->pi[v];
        }
        if (bound > best) {
            best = bound;
            memcpy(work->bestPi, work->pi, (size_t)n * sizeof(double));
            sinceBetter = 0;
        } else if (++sinceBetter >= kPatience) {
            scale *= 0.5;
            sinceBetter = 0;
        }
        if (round == rounds) {
            break;
        }
        double norm = 0.0;
        for (int v = 0; v < n; v++) {
            // A blend with the last direction damps the zig-zag of plain
            // subgradient steps.
            work->direction[v] = 0.7 * (work->degree[v] - 2) + 0.3 * work->direction[v];
            norm += work->direction[v] * work->direction[v];
        }
        if (norm == 0.0) {
            break;  // every node has two edges: the 1-tree is a tour
        }
        double step = scale * fmax(upperBound - bound, 1e-9 * upperBound) / norm;
        for (int v = 0; v < n; v++) {
            work->pi[v] += step * work->direction[v];
        }
    }
    memcpy(work->pi, work->bestPi, (size_t)n * sizeof(double));
    return SpanningTree(work) >= 0.0;
}

static void BuildLifting(AlphaWork* work)
{
    int n = work->nodeCount;
    for (int i = 0; i < n; i++) {
        int v = work->added[i];
        int p = work->parent[v];
        work->depth[v] = p < 0 ? 0 : work->depth[p] + 1;
        work->up[v] = p < 0 ? v : p;
        work->upMax[v] = p < 0 ? -INFINITY : work->parentWeight[v];
    }
    for (int k = 1; k < work->levels; k++) {
        const int* below = work->up + (size_t)(k - 1) * n;
        const double* belowMax = work->upMax + (size_t)(k - 1) * n;
        int* here = work->up + (size_t)k * n;
        double* hereMax = work->upMax + (size_t)k * n;
        for (int v = 0; v < n; v++) {
            here[v] = below[below[v]];
            hereMax[v] = fmax(belowMax[v], belowMax[below[v]]);
        }
    }
}

// The heaviest tree edge on the path between a and b.
static double PathMax(const AlphaWork* work, int a, int b)
{
    int n = work->nodeCount;
    double heaviest = -INFINITY;
    if (work->depth[a] < work->depth[b]) {
        int t = a;
        a = b;
        b = t;
    }
    int climb = work->depth[a] - work->depth[b];
    for (int k = 0; climb > 0; k++, climb >>= 1) {
        if (climb & 1) {
            heaviest = fmax(heaviest, work->upMax[(size_t)k * n + a]);
            a = work->up[(size_t)k * n + a];
        }
    }
    if (a == b) {
        return heaviest;
    }
    for (int k = work->levels - 1; k >= 0; k--) {
        int ua = work->up[(size_t)k * n + a];
        int ub = work->up[(size_t)k * n + b];
        if (ua != ub) {
            heaviest = fmax(heaviest, fmax(work->upMax[(size_t)k * n + a],
                                           work->upMax[(size_t)k * n + b]));
            a = ua;
            b = ub;
        }
    }
    return fmax(heaviest, fmax(work->upMax[a], work->upMax[b]));
}

struct Ranked {
    double alpha;
    double length;
    int node;
};

static bool RanksBefore(const Ranked& a, const Ranked& b)
{
    if (a.alpha != b.alpha) {
        return a.alpha < b.alpha;
    }
    return a.length < b.length || (a.length == b.length && a.node < b.node);
}

static void Choose(const AlphaWork* work, int wanted, AlphaChoice* choice)
{
    int n = work->nodeCount;
    for (int v = 0; v < n; v++) {
        int* row = choice->entries + (size_t)v * choice->stride;
        double* rowDistance = choice->distance + (size_t)v * choice->stride;
        Ranked ranked[kMostWanted];
        int count = 0;
        for (int e = work->first[v]; e < work->first[v + 1]; e++) {
            int u = work->edge[e].node;
            double alpha = fmax(0.0, Weight(work, e, v, u) - PathMax(work, v, u));
            Ranked r = {alpha, work->edge[e].length, u};
            if (count == wanted && !RanksBefore(r, ranked[wanted - 1])) {
                continue;
            }
            int at = count < wanted ? count++ : wanted - 1;
            while (at > 0 && RanksBefore(r, ranked[at - 1])) {
                ranked[at] = ranked[at - 1];
                at--;
            }
            ranked[at] = r;
        }
        // Nearest first, as every candidate list.
        std::sort(ranked, ranked + count, [](const Ranked& a, const Ranked& b) {
            return a.length < b.length || (a.length == b.length && a.node < b.node);
        });
        for (int i = 0; i < count; i++) {
            row[i] = ranked[i].node;
            rowDistance[i] = ranked[i].length;
        }
        choice->count[v] = count;
    }
}

int ChooseByAlpha(const RouteGraph* graph, int pointNodes, const NearbyNodes* nearby,
                  double upperBound, int rounds, int wanted, const Deadline* deadline,
                  AlphaChoice* choice)
{
    (void)graph;
    AlphaWork work;
    memset(&work, 0, sizeof work);
    wanted = wanted < kMostWanted ? wanted : kMostWanted;
    int chosen = BuildEdges(nearby, pointNodes, &work) &&
                 AllocateAlphaWork(pointNodes, (size_t)work.first[pointNodes], &work) &&
                 OptimiseWeights(&work, upperBound, rounds, deadline);
    if (chosen) {
        BuildLifting(&work);
        Choose(&work, wanted, choice);
    }
    ReleaseAlphaWork(&work);
    return chosen;
}
