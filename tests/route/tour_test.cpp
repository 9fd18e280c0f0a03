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

// Keys an edge by its two ends in ascending order, so an edge compares equal whichever way round
// the tour runs it, and sets of edges can be compared directly.
std::pair<int, int> Edge(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Keeps a tour together with the arrays it works on: node[i] is the node at place i and pos is its
// inverse. The tour points into these two vectors, which is why copying is deleted: a copy's tour
// would still point at the original's arrays.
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
        // A Fisher-Yates shuffle of the identity, so every test starts from a random cycle that
        // depends only on the seed.
        for (int i = count - 1; i > 0; i--) {
            std::swap(node[i], node[NextTestRandom(random) % (uint64_t)(i + 1)]);
        }
        tour = {node.data(), pos.data(), count, NULL, 0, 0, 0};
        IndexTour(&tour);
    }

    // Reads the cycle's edges from the order, counting the wrap from the last place back to the
    // first, so a tour of n nodes gives n edges.
    EdgeSet Edges() const
    {
        EdgeSet edges;
        for (int i = 0; i < tour.count; i++) {
            edges.insert(Edge(node[i], node[(i + 1) % tour.count]));
        }
        return edges;
    }

    // Checks that pos is still the inverse of node after a move, not just that the edges are
    // right.
    void ExpectIndexed() const
    {
        for (int i = 0; i < tour.count; i++) {
            ASSERT_EQ(pos[node[i]], i);
        }
    }
};

// Uniform in [0, count); count must be positive.
int Pick(TestRandom* random, int count)
{
    return (int)(NextTestRandom(random) % (uint64_t)count);
}

// A random 2-opt move on the model's tour in t[0..3]: false when the nodes
// picked do not make one.
bool PickTwoOptMove(TourModel* model, TestRandom* random, int* t)
{
    // t2 follows t1 in the chosen direction and t4 comes before t3 in the same direction, so
    // taking out (t1,t2) and (t3,t4) and joining (t2,t3) and (t4,t1) leaves one cycle. Example:
    // order 0..9 going forward, with t1=2, t2=3, t3=7, t4=6, gives 0 1 2 6 5 4 3 7 8 9.
    int count = model->tour.count;
    t[0] = Pick(random, count);
    int forward = Pick(random, 2);
    t[1] = forward ? TourNext(&model->tour, t[0]) : TourPrev(&model->tour, t[0]);
    t[2] = Pick(random, count);
    t[3] = forward ? TourPrev(&model->tour, t[2]) : TourNext(&model->tour, t[2]);
    // Refused when the two removed edges share a node, for example t3 right after t2, which makes
    // t4 equal to t2.
    return t[2] != t[0] && t[2] != t[1] && t[3] != t[0] && t[3] != t[1];
}

// Tours of every size from 5 to 40, where reversals take the inner path or
// its complement, and moves meet the tour's ends.
TEST(TourTest, TwoOptMovesSwapExactlyTheirEdges)
{
    TestRandom random = {7};
    for (int count = 5; count <= 40; count++) {
        TourModel model(count, &random);
        for (int move = 0; move < 200; move++) {
            int t[4];
            if (!PickTwoOptMove(&model, &random, t)) {
                continue;
            }
            int t1 = t[0], t2 = t[1], t3 = t[2], t4 = t[3];
            // The expected set is built before the move, from the tour as it then stands.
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
            // At least three nodes stay outside the path. Then p and n are never neighbours, and
            // (c,d) can never be the edge (p,n) that the move adds. With only two outside, (n,p)
            // would be both erased and inserted.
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
            // When c is p, the path already lies between c and d.
            if (d == first) {
                continue;  // already there
            }
            int p = TourPrev(&model.tour, first);
            int n = TourNext(&model.tour, last);
            // Chooses which end of the path faces c after the move. Both orientations are tested.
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

// Moves of every kind made with the journal on, some tried and taken back
// at once as a search does: undoing the journal gives back the very cycle
// it began from, and an emptied journal undoes nothing.
TEST(TourTest, TheJournalTakesBackEveryMoveItHolds)
{
    TestRandom random = {19};
    for (int count = 6; count <= 40; count++) {
        TourModel model(count, &random);
        // Four ints for each journal entry and room for 64. A round makes at most 12 moves, so the
        // journal never fills here.
        std::vector<int> journal(4 * 64);
        model.tour.journal = journal.data();
        model.tour.journalRoom = 64;
        for (int round = 0; round < 20; round++) {
            // Clearing at the start of each round makes before the exact state that the journal
            // must restore.
            ClearJournal(&model.tour);
            EdgeSet before = model.Edges();
            int moves = 1 + Pick(&random, 12);
            for (int move = 0; move < moves; move++) {
                int t[4];
                if (!PickTwoOptMove(&model, &random, t)) {
                    continue;
                }
                int t1 = t[0], t2 = t[1], t3 = t[2], t4 = t[3];
                EdgeSet beforeMove = model.Edges();
                MakeTwoOptMove(&model.tour, t1, t2, t3, t4);
                if (Pick(&random, 3) == 0) {
                    // Tried and taken back: nothing of it is left to undo.
                    TakeBackTwoOptMove(&model.tour, t1, t2, t3, t4);
                    ASSERT_EQ(model.Edges(), beforeMove);
                }
            }
            ASSERT_TRUE(UndoJournal(&model.tour));
            ASSERT_EQ(model.Edges(), before) << "count " << count << " round " << round;
            model.ExpectIndexed();
            // A successful undo also leaves the journal empty for the next round.
            EXPECT_EQ(model.tour.journalCount, 0);
        }
    }
}

TEST(TourTest, AFullJournalSaysItCannotTakeBack)
{
    TestRandom random = {23};
    TourModel model(12, &random);
    std::vector<int> journal(4 * 2);
    model.tour.journal = journal.data();
    model.tour.journalRoom = 2;
    // Each move pairs places 0,1 with places 4+k,5+k of the current order, going forward, so all
    // three are valid 2-opt moves. The third goes beyond the room for two.
    for (int k = 0; k < 3; k++) {
        int t1 = model.node[0];
        int t2 = model.node[1];
        int t3 = model.node[5 + k];
        int t4 = model.node[4 + k];
        MakeTwoOptMove(&model.tour, t1, t2, t3, t4);
    }
    EdgeSet after = model.Edges();
    // An overflowed journal refuses to undo. It leaves the tour as it is and resets its count and
    // its full flag.
    EXPECT_FALSE(UndoJournal(&model.tour));
    EXPECT_EQ(model.Edges(), after);
    EXPECT_EQ(model.tour.journalCount, 0);
    EXPECT_EQ(model.tour.journalFull, 0);
}

// ReverseBetween turns exactly the path between its two outer nodes.
TEST(TourTest, ReverseBetweenTurnsThePathBetween)
{
    TestRandom random = {29};
    for (int count = 5; count <= 30; count++) {
        TourModel model(count, &random);
        for (int move = 0; move < 100; move++) {
            int before = Pick(&random, count);
            int forward = Pick(&random, 2);
            auto step = [&](int v) {
                return forward ? TourNext(&model.tour, v) : TourPrev(&model.tour, v);
            };
            // first comes one step after before, and last comes 0 to count-3 steps after first.
            // The path then holds 1 to count-2 nodes, so before and after are distinct nodes
            // outside it.
            int first = step(before);
            int last = first;
            for (int k = Pick(&random, count - 2); k > 0; k--) {
                last = step(last);
            }
            int after = step(last);
            EdgeSet expected = model.Edges();
            // A one-node path turns into itself, so no edge changes.
            if (first != last) {
                expected.erase(Edge(before, first));
                expected.erase(Edge(last, after));
                expected.insert(Edge(before, last));
                expected.insert(Edge(first, after));
            }
            ReverseBetween(&model.tour, before, first, last, after);
            ASSERT_EQ(model.Edges(), expected) << "count " << count << " move " << move;
            model.ExpectIndexed();
        }
    }
}

TEST(TourTest, ReversingAllButOneNodeGivesTheSameCycle)
{
    TestRandom random = {3};
    TourModel model(9, &random);
    EdgeSet before = model.Edges();
    // Reversing the path through places 1 to 8 leaves only node[0] outside it. That mirrors the
    // whole cycle, so its edges stay the same.
    ReversePath(&model.tour, model.node[1], model.node[8]);
    EXPECT_EQ(model.Edges(), before);
    model.ExpectIndexed();
}

}  // namespace
