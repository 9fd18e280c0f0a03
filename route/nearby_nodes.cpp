// The lists come from a k-d tree over the points: each query walks the
// tree nearer half first and skips a box once nothing in it can enter any
// list that the box reaches (a box wholly outside a quadrant cannot enter
// that quadrant's list). A quadrant that holds no point costs a walk over
// the boxes that reach into it, which stays small in practice.
#include "route/nearby_nodes.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>

// Points per leaf box.
static const int kLeafSize = 8;

struct TreeBox {
    double low[2];
    double high[2];
    int first;  // the box's points: order[first .. last - 1]
    int last;
    int left;  // the two halves, or -1 for a leaf
    int right;
};

struct PointTree {
    const double* coord[2];
    int* order;
    TreeBox* boxes;
    int boxCount;
};

// A list kept sorted, nearest first, ties to the lower index.
struct KeptList {
    int node[kNearbyMostNearest];
    double distance[kNearbyMostNearest];
    int count;
    int limit;
};

static int Nearer(double d1, int v1, double d2, int v2)
{
    return d1 < d2 || (d1 == d2 && v1 < v2);
}

static void Offer(KeptList* list, int v, double d)
{
    if (list->limit == 0) {
        return;
    }
    if (list->count == list->limit &&
        !Nearer(d, v, list->distance[list->limit - 1], list->node[list->limit - 1])) {
        return;
    }
    int i = list->count < list->limit ? list->count++ : list->limit - 1;
    while (i > 0 && Nearer(d, v, list->distance[i - 1], list->node[i - 1])) {
        list->node[i] = list->node[i - 1];
        list->distance[i] = list->distance[i - 1];
        i--;
    }
    list->node[i] = v;
    list->distance[i] = d;
}

// How far a list still reaches: the farthest kept once it is full.
static double Reach(const KeptList* list)
{
    if (list->limit == 0) {
        return -INFINITY;
    }
    return list->count == list->limit ? list->distance[list->limit - 1] : INFINITY;
}

static int BuildBox(PointTree* tree, int first, int last)
{
    int at = tree->boxCount++;
    TreeBox* box = &tree->boxes[at];
    box->first = first;
    box->last = last;
    box->left = -1;
    box->right = -1;
    for (int k = 0; k < 2; k++) {
        box->low[k] = INFINITY;
        box->high[k] = -INFINITY;
        for (int i = first; i < last; i++) {
            double c = tree->coord[k][tree->order[i]];
            box->low[k] = c < box->low[k] ? c : box->low[k];
            box->high[k] = c > box->high[k] ? c : box->high[k];
        }
    }
    if (last - first <= kLeafSize) {
        return at;
    }
    int axis = box->high[0] - box->low[0] >= box->high[1] - box->low[1] ? 0 : 1;
    const double* along = tree->coord[axis];
    int middle = first + (last - first) / 2;
    std::nth_element(tree->order + first, tree->order + middle, tree->order + last,
                     [along](int a, int b) {
                         return along[a] < along[b] || (along[a] == along[b] && a < b);
                     });
    int left = BuildBox(tree, first, middle);
    int right = BuildBox(tree, middle, last);
    tree->boxes[at].left = left;
    tree->boxes[at].right = right;
    return at;
}

// The quadrant of the offset (dx, dy), counter-clockwise from east, each
// with one of its bounding half-axes so that every offset but zero has
// exactly one; -1 for zero.
static int Quadrant(double dx, double dy)
{
    if (dx > 0.0 && dy >= 0.0) {
        return 0;
    }
    if (dx <= 0.0 && dy > 0.0) {
        return 1;
    }
    if (dx < 0.0 && dy <= 0.0) {
        return 2;
    }
    if (dx >= 0.0 && dy < 0.0) {
        return 3;
    }
    return -1;
}

// Whether any point of the box could lie in quadrant q of (x, y).
static int BoxReaches(const TreeBox* box, double x, double y, int q)
{
    switch (q) {
    case 0:
        return box->high[0] > x && box->high[1] >= y;
    case 1:
        return box->low[0] <= x && box->high[1] > y;
    case 2:
        return box->low[0] < x && box->low[1] <= y;
    default:
        return box->high[0] >= x && box->low[1] < y;
    }
}

static double BoxDistance(const TreeBox* box, double x, double y)
{
    double dx = x < box->low[0] ? box->low[0] - x : x > box->high[0] ? x - box->high[0] : 0.0;
    double dy = y < box->low[1] ? box->low[1] - y : y > box->high[1] ? y - box->high[1] : 0.0;
    return sqrt(dx * dx + dy * dy);
}

struct Query {
    const RouteGraph* graph;
    const PointTree* tree;
    int v;
    KeptList nearest;
    KeptList quadrant[4];
};

static void Search(Query* query, int at)
{
    const TreeBox* box = &query->tree->boxes[at];
    double x = query->graph->x[query->v];
    double y = query->graph->y[query->v];
    double reach = Reach(&query->nearest);
    for (int q = 0; q < 4; q++) {
        if (BoxReaches(box, x, y, q)) {
            reach = fmax(reach, Reach(&query->quadrant[q]));
        }
    }
    if (BoxDistance(box, x, y) > reach) {
        return;
    }
    if (box->left < 0) {
        for (int i = box->first; i < box->last; i++) {
            int u = query->tree->order[i];
            if (u == query->v) {
                continue;
            }
            double d = NodeDistance(query->graph, query->v, u);
            Offer(&query->nearest, u, d);
            int q = Quadrant(query->graph->x[u] - x, query->graph->y[u] - y);
            if (q >= 0) {
                Offer(&query->quadrant[q], u, d);
            }
        }
        return;
    }
    const TreeBox* left = &query->tree->boxes[box->left];
    const TreeBox* right = &query->tree->boxes[box->right];
    if (BoxDistance(left, x, y) <= BoxDistance(right, x, y)) {
        Search(query, box->left);
        Search(query, box->right);
    } else {
        Search(query, box->right);
        Search(query, box->left);
    }
}

// Merges the node's lists into its row, nearest first, each node once.
static void WriteRow(const Query* query, NearbyNodes* nearby)
{
    int* row = nearby->entries + (size_t)query->v * nearby->stride;
    double* rowDistance = nearby->distance + (size_t)query->v * nearby->stride;
    int count = 0;
    const KeptList* lists[5] = {&query->nearest, &query->quadrant[0], &query->quadrant[1],
                                &query->quadrant[2], &query->quadrant[3]};
    for (int l = 0; l < 5; l++) {
        for (int i = 0; i < lists[l]->count; i++) {
            int u = lists[l]->node[i];
            double d = lists[l]->distance[i];
            int at = count;
            int seen = 0;
            for (int k = 0; k < count; k++) {
                seen = seen || row[k] == u;
            }
            if (seen) {
                continue;
            }
            while (at > 0 && Nearer(d, u, rowDistance[at - 1], row[at - 1])) {
                row[at] = row[at - 1];
                rowDistance[at] = rowDistance[at - 1];
                at--;
            }
            row[at] = u;
            rowDistance[at] = d;
            count++;
        }
    }
    nearby->count[query->v] = count;
}

int FindNearbyNodes(const RouteGraph* graph, int pointNodes, NearbyNodes* nearby)
{
    PointTree tree;
    tree.coord[0] = graph->x;
    tree.coord[1] = graph->y;
    tree.order = (int*)malloc((size_t)pointNodes * sizeof(int));
    tree.boxes = (TreeBox*)malloc((2 * (size_t)pointNodes + 1) * sizeof(TreeBox));
    tree.boxCount = 0;
    if (tree.order == NULL || tree.boxes == NULL) {
        free(tree.order);
        free(tree.boxes);
        return 0;
    }
    for (int i = 0; i < pointNodes; i++) {
        tree.order[i] = i;
    }
    BuildBox(&tree, 0, pointNodes);
    Query query;
    query.graph = graph;
    query.tree = &tree;
    for (int v = 0; v < pointNodes; v++) {
        query.v = v;
        query.nearest.count = 0;
        query.nearest.limit = nearby->nearest;
        for (int q = 0; q < 4; q++) {
            query.quadrant[q].count = 0;
            query.quadrant[q].limit = nearby->perQuadrant;
        }
        Search(&query, 0);
        WriteRow(&query, nearby);
    }
    free(tree.order);
    free(tree.boxes);
    return 1;
}
