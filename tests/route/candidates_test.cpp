// The lists the search takes its new edges from: the nearby nodes against
// a plain search over every pair, and the candidates by alpha-nearness
// against the edges a best tour is known to need.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "route/alpha_candidates.h"
#include "route/deadline.h"
#include "route/nearby_nodes.h"
#include "route/route_graph.h"
#include "tests/route/route_reference.h"

namespace {

const int kNearestWanted = 8;
const int kPerQuadrantWanted = 3;
const int kRowStride = kNearestWanted + 4 * kPerQuadrantWanted;

struct Graph {
    std::vector<double> x;
    std::vector<double> y;
    RouteGraph graph;
};

// The points as the planner's graph of a closed tour: one node a point.
void MakeGraph(const std::vector<RoutePoint>& points, Graph* g)
{
    for (const RoutePoint& p : points) {
        g->x.push_back(p.x);
        g->y.push_back(p.y);
    }
    g->graph = RouteGraph{g->x.data(), g->y.data(), (int)points.size(), -1, -1, -1};
}

// Counter-clockwise from east, each quadrant with one bounding half-axis.
int QuadrantOf(double dx, double dy)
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
    return 3;
}

struct Near {
    double distance;
    int node;
    bool operator<(const Near& other) const
    {
        return distance < other.distance || (distance == other.distance && node < other.node);
    }
};

// Node v's row by looking at every other node.
std::vector<int> PlainRow(const RouteGraph* graph, int v)
{
    std::vector<Near> all;
    for (int u = 0; u < graph->nodeCount; u++) {
        if (u != v) {
            all.push_back({NodeDistance(graph, u, v), u});
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<Near> row(all.begin(), all.begin() + std::min((int)all.size(), kNearestWanted));
    int taken[4] = {0, 0, 0, 0};
    for (const Near& n : all) {
        int q = QuadrantOf(graph->x[n.node] - graph->x[v], graph->y[n.node] - graph->y[v]);
        if (taken[q]++ < kPerQuadrantWanted &&
            std::find_if(row.begin(), row.end(), [&](const Near& r) { return r.node == n.node; }) ==
                row.end()) {
            row.push_back(n);
        }
    }
    std::sort(row.begin(), row.end());
    std::vector<int> nodes;
    for (const Near& n : row) {
        nodes.push_back(n.node);
    }
    return nodes;
}

struct Rows {
    std::vector<int> entries;
    std::vector<double> distance;
    std::vector<int> count;
    NearbyNodes nearby;
};

bool FindRows(const RouteGraph* graph, Rows* rows)
{
    size_t n = (size_t)graph->nodeCount;
    rows->entries.assign(n * kRowStride, -1);
    rows->distance.assign(n * kRowStride, 0.0);
    rows->count.assign(n, 0);
    rows->nearby = NearbyNodes{rows->entries.data(), rows->distance.data(), rows->count.data(),
                               kRowStride, kNearestWanted, kPerQuadrantWanted};
    return FindNearbyNodes(graph, graph->nodeCount, &rows->nearby) != 0;
}

struct Layout {
    const char* name;
    std::vector<RoutePoint> points;
};

TEST(NearbyNodesTest, TheTreeFindsWhatLookingAtEveryPairFinds)
{
    std::vector<RoutePoint> grid;
    for (int i = 0; i < 144; i++) {
        grid.push_back({(float)(i % 12) * 10.0f, (float)(i / 12) * 10.0f});  // many ties
    }
    std::vector<Layout> layouts = {
        {"uniform", RandomPoints(700, 5, 4096.0)},
        {"clusters", GaussianClusters(700, 6, 4096.0)},
        {"grid", grid},
        {"few", RandomPoints(5, 7, 100.0)},
    };
    for (const Layout& layout : layouts) {
        Graph g;
        MakeGraph(layout.points, &g);
        Rows rows;
        ASSERT_TRUE(FindRows(&g.graph, &rows)) << layout.name;
        for (int v = 0; v < g.graph.nodeCount; v++) {
            std::vector<int> found(rows.entries.begin() + (size_t)v * kRowStride,
                                   rows.entries.begin() + (size_t)v * kRowStride + rows.count[v]);
            ASSERT_EQ(found, PlainRow(&g.graph, v)) << layout.name << " node " << v;
        }
    }
}

// Clusters on a convex curve: the shortest route visits them in the curve's
// order, so it needs the long edges between neighbouring clusters, which
// no member's nearest nodes hold. The alpha candidates hold every edge of
// that route (in the list of one end at least). The closed tour's last
// edge, the curve's longest side, is not among them; the planner finds
// that tour all the same (route_optimum_test.cpp).
TEST(AlphaCandidatesTest, HoldEveryEdgeOfTheBestTourOfConvexClusters)
{
    for (int draw = 1; draw <= 3; draw++) {
        ConvexClusters curve = ConvexClustersCase(300, draw);
        Graph g;
        MakeGraph(curve.points, &g);
        Rows rows;
        ASSERT_TRUE(FindRows(&g.graph, &rows));
        int n = g.graph.nodeCount;
        const int wanted = 6;
        std::vector<int> entries((size_t)n * wanted);
        std::vector<double> distance((size_t)n * wanted);
        std::vector<int> count(n);
        AlphaChoice choice = {entries.data(), distance.data(), count.data(), wanted};
        Deadline far = DeadlineAfter(1e6, NULL);
        double optimum = PathLength(curve.points, true);
        ASSERT_TRUE(
            ChooseByAlpha(&g.graph, n, &rows.nearby, optimum, 50, wanted, &far, &choice));
        auto listed = [&](int v, int u) {
            return std::count(entries.begin() + (size_t)v * wanted,
                              entries.begin() + (size_t)v * wanted + count[v], u) > 0;
        };
        int missing = 0;
        for (int i = 0; i + 1 < n; i++) {
            missing += !listed(i, i + 1) && !listed(i + 1, i);
        }
        EXPECT_EQ(missing, 0) << "draw " << draw;
    }
}

}  // namespace
