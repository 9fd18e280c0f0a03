// The tour's moves against a plain model: after each move the tour holds
// exactly the edges the move promises, and every node's place is right.
#include "route/tour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "tests/route/route_reference.h"

namespace {

using EdgeSet = std::set<std::pair<int, int>>;

std::pair<int, int> Edge(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

struct TourModel {
    std::vector<int> node;
    std::vector<int> pos;
    Tour tour;

    TourModel(const TourModel&) = delete;
    TourModel& operator=(const TourModel&) = delete;
    TourModel(int count, TestRandom* random) : node(count), pos(count)
    {
        for (int i = 0; i < count; i++) {
            node[i] = i;
        }
        for (int i = count - 1; i > 0; i--) {
            std::swap(node[i], node[NextTestRandom(random) % (uint64_t)(i + 1)]);
        }
        tour = {node.data(), pos.data(), count};
        IndexTour(&tour);
    }

    EdgeSet Edges() const
    {
        EdgeSet edges;
        for (int i = 0; i < tour.count; i++) {
            edges.insert(Edge(node[i], node[(i + 1) % tour.count]));
        }
        return edges;
    }

    void ExpectIndexed() const
    {
        for (int i = 0; i < tour.count; i++) {
            ASSERT_EQ(pos[node[i]], i);
        }
    }
};

int Pick(TestRandom* random, int count)
{
    return (int)(NextTestRandom(random) % (uint64_t)count);
}

// Tours of every size from 5 to 40, where reversals take the inner path or
// its complement, and moves meet the tour's ends.
TEST(TourTest, TwoOptMovesSwapExactlyTheirEdges)
{
    TestRandom random = {7};
    for (int count = 5; count <= 40; count++) {
        TourModel model(count, &random);
        for (int move = 0; move < 200; move++) {
            int t1 = Pick(&random, count);
            int forward = Pick(&random, 2);
            int t2 = forward ? TourNext(&model.tour, t1) : TourPrev(&model.tour, t1);
            int t3 = Pick(&random, count);
            int t4 = forward ? TourPrev(&model.tour, t3) : TourNext(&model.tour, t3);
            if (t3 == t1 || t3 == t2 || t4 == t1 || t4 == t2) {
                continue;
            }
            EdgeSet expected = model.Edges();
            expected.erase(Edge(t1, t2));
            expected.erase(Edge(t3, t4));
            expected.insert(Edge(t2, t3));
            expected.insert(Edge(t4, t1));
            MakeTwoOptMove(&model.tour, t1, t2, t3, t4);
            ASSERT_EQ(model.Edges(), expected) << "count " << count << " move " << move;
            model.ExpectIndexed();
        }
    }
}

// Paths of one to six nodes moved between every kind of neighbour pair:
// far off, just after the path, just before it, either way round.
TEST(TourTest, SegmentMovesPutThePathBetweenTheNeighbours)
{
    TestRandom random = {11};
    for (int count = 6; count <= 30; count++) {
        TourModel model(count, &random);
        for (int move = 0; move < 300; move++) {
            int length = 1 + Pick(&random, std::min(6, count - 3));
            int first = Pick(&random, count);
            int last = first;
            for (int k = 1; k < length; k++) {
                last = TourNext(&model.tour, last);
            }
            std::vector<int> path;
            for (int v = first;; v = TourNext(&model.tour, v)) {
                path.push_back(v);
                if (v == last) {
                    break;
                }
            }
            int c = Pick(&random, count);
            if (std::find(path.begin(), path.end(), c) != path.end()) {
                continue;
            }
            int d = TourNext(&model.tour, c);
            if (d == first) {
                continue;  // already there
            }
            int p = TourPrev(&model.tour, first);
            int n = TourNext(&model.tour, last);
            int cTouchesFirst = Pick(&random, 2);
            EdgeSet expected = model.Edges();
            expected.erase(Edge(p, first));
            expected.erase(Edge(last, n));
            expected.erase(Edge(c, d));
            expected.insert(Edge(p, n));
            expected.insert(Edge(c, cTouchesFirst ? first : last));
            expected.insert(Edge(d, cTouchesFirst ? last : first));
            MoveSegment(&model.tour, first, last, c, d, cTouchesFirst);
            ASSERT_EQ(model.Edges(), expected)
                << "count " << count << " move " << move << " length " << length;
            model.ExpectIndexed();
        }
    }
}

TEST(TourTest, ReversingAllButOneNodeGivesTheSameCycle)
{
    TestRandom random = {3};
    TourModel model(9, &random);
    EdgeSet before = model.Edges();
    ReversePath(&model.tour, model.node[1], model.node[8]);
    EXPECT_EQ(model.Edges(), before);
    model.ExpectIndexed();
}

}  // namespace
