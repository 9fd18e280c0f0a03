/*
 * Builds the reproducible route cases the route tests share and the yardsticks they are measured
 * against. A layout, count and draw pick a seed stream, from which uniform points, Gaussian
 * clusters or clusters on arcs of a convex curve are drawn. FormCase then sets the start and
 * closing flags, and PlanCase and CaseLength run the planner and measure its order. Exact optima
 * come from trying every permutation, from Held and Karp's subset recursion, or for convex
 * clusters from a plain sum in curve order. OneTreeBound gives a lower bound for larger cases by
 * subgradient search over 1-trees of a cost matrix that turns every form into a tour.
 */
#include "tests/route/route_reference.h"

#include <math.h>

#include <algorithm>
#include <numeric>

// Indexed by RouteForm and RouteLayout values, so their order must follow those enums.
const char* const kRouteFormNames[4] = {"Open", "OpenFromStart", "Closed", "ClosedFromStart"};
const char* const kRouteLayoutNames[3] = {"Uniform", "Clustered", "ConvexClusters"};

RouteCase FormCase(const std::vector<RoutePoint>& points, RoutePoint start, RouteForm form)
{
    RouteCase c;
    c.points = points;
    c.hasStart = form == kOpenFromStart || form == kClosedFromStart;
    c.start = start;
    c.closed = form == kClosed || form == kClosedFromStart;
    return c;
}

// The request points into c.points, so c must outlive it and stay unresized while the planner
// runs. Fields not set here stay zero from the brace initialiser.
RouteRequest CaseRequest(const RouteCase& c)
{
    RouteRequest request = {};
    request.points = c.points.data();
    request.count = (int)c.points.size();
    request.hasStart = c.hasStart;
    request.start = c.start;
    request.closed = c.closed;
    request.timeLimitSeconds = kReferenceTimeLimit;
    return request;
}

// Each layout, count and draw its own stream.
static uint64_t LayoutStream(RouteLayout layout, int count, int draw)
{
    // With layout 0, count 100 and draw 1 the stream is 1000003 + 7919 + 100 = 1008022. Streams
    // stay distinct while count is below 7919 and 7919 * draw + count stays below 1000003, which
    // holds for every count and draw used here.
    return 1000003ull * (uint64_t)(layout + 1) + 7919ull * (uint64_t)draw + (uint64_t)count;
}

RouteCase LayoutCase(RouteLayout layout, int count, int draw, RouteForm form)
{
    uint64_t stream = LayoutStream(layout, count, draw);
    if (layout == kConvexClustersLayout) {
        // Shuffled: the planner must not be handed the curve's order.
        ConvexClusters clusters = ConvexCurveClusters(count, stream);
        // The shuffle reuses the layout's stream as its seed, so a case is the same on every run.
        // It is a Fisher-Yates pass from the back, swapping i with an index in 0..i.
        TestRandom random = {stream};
        std::vector<RoutePoint>& points = clusters.points;
        for (int i = (int)points.size() - 1; i > 0; i--) {
            std::swap(points[i], points[NextTestRandom(&random) % (uint64_t)(i + 1)]);
        }
        return FormCase(points, clusters.start, form);
    }
    // The clustered layout uses GaussianClusters, not ClusteredPoints. Both layouts fill roughly a
    // 4096 square; Gaussian points may spill past its edges.
    std::vector<RoutePoint> points = layout == kUniformLayout
                                         ? RandomPoints(count, stream, 4096.0)
                                         : GaussianClusters(count, stream, 4096.0);
    // The start comes from a second stream derived from the layout's, so it does not repeat the
    // first point's draws.
    TestRandom random = {stream ^ 0x5DEECE66Dull};
    RoutePoint start = {(float)(TestUniform(&random) * 4096.0),
                        (float)(TestUniform(&random) * 4096.0)};
    return FormCase(points, start, form);
}

// The cases kept as best known routes: both random layouts, five draws up to 300 points and three
// beyond, in three forms, 126 cases in all. ClosedFromStart and the convex clusters layout are not
// among them.
std::vector<ReferenceCase> ReferenceCases()
{
    std::vector<ReferenceCase> cases;
    for (RouteLayout layout : {kUniformLayout, kClusteredLayout}) {
        for (int count : {100, 200, 300, 1000, 2000}) {
            int draws = count <= 300 ? 5 : 3;
            for (int draw = 1; draw <= draws; draw++) {
                for (RouteForm form : {kOpen, kOpenFromStart, kClosed}) {
                    cases.push_back({layout, count, draw, form});
                }
            }
        }
    }
    return cases;
}

// The points come in the curve's order and the start before the first, so
// the optimum of each form is a plain sum (see ConvexCurveClusters).
double ConvexClustersOptimum(int count, int draw, RouteForm form)
{
    // Rebuilt from the same stream as LayoutCase, before its shuffle, so the sum is over the very
    // floats the planner receives.
    ConvexClusters clusters =
        ConvexCurveClusters(count, LayoutStream(kConvexClustersLayout, count, draw));
    std::vector<RoutePoint> path = clusters.points;
    if (form == kOpenFromStart || form == kClosedFromStart) {
        path.insert(path.begin(), clusters.start);
    }
    return PathLength(path, form == kClosed || form == kClosedFromStart);
}

ConvexClusters ConvexClustersCase(int count, int draw)
{
    return ConvexCurveClusters(count, LayoutStream(kConvexClustersLayout, count, draw));
}

// kickBudget and variant overwrite the zeroed request fields. Only the kRoutePlanned status counts
// as success.
bool PlanCase(const RouteCase& c, std::vector<int>* order, int kickBudget, unsigned variant)
{
    RouteRequest request = CaseRequest(c);
    request.kickBudget = kickBudget;
    request.variant = variant;
    // Filled with -1 first, so any slot the planner leaves unset holds no valid index.
    order->assign(c.points.size(), -1);
    return PlanRoute(&request, order->data()) == kRoutePlanned;
}

double CaseLength(const RouteCase& c, const std::vector<int>& order)
{
    // The start is passed only for forms that have one, so a stored but unused start never adds a
    // leg.
    return RouteLength(c.points.data(), order.data(), (int)order.size(),
                       c.hasStart ? &c.start : NULL, c.closed);
}

// Tries all n! orders, so it is only fit for tiny n: 8 points already make 40320 lengths. Starting
// from the sorted identity lets next_permutation visit each order exactly once.
double OptimumByPermutations(const RouteCase& c)
{
    int n = (int)c.points.size();
    if (n == 0) {
        return 0.0;
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    double best = INFINITY;
    do {
        best = std::min(best, CaseLength(c, order));
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

// The route as a path through nodes 0..n-1 from an origin (the start, or
// nothing for an open route, or point 0 for a closed one).
double OptimumByHeldKarp(const RouteCase& c)
{
    int n = (int)c.points.size();
    if (n == 0) {
        return 0.0;
    }
    const std::vector<RoutePoint>& p = c.points;
    // When pinned, the first leg is charged from the origin. An open route with no start has a
    // free first node, so its first leg costs 0.
    bool pinned = c.hasStart || c.closed;
    RoutePoint origin = c.hasStart ? c.start : p[0];
    // With point 0 as origin it is already visited.
    int skip = (!c.hasStart && c.closed) ? 1 : 0;
    // k nodes remain to order. A closed route of one point with no start leaves k = 0 and length
    // 0.
    int k = n - skip;
    if (k == 0) {
        return 0.0;
    }
    // best[set * k + j] is the shortest path from the origin through exactly the nodes in set,
    // ending at j. Memory grows as k * 2^k doubles: k = 12 takes 49152 entries.
    std::vector<double> best((size_t)k << k, INFINITY);
    for (int j = 0; j < k; j++) {
        best[((size_t)1 << j) * k + j] = pinned ? RouteDistance(origin, p[skip + j]) : 0.0;
    }
    // Sets are visited in increasing value, and adding a node always gives a larger set, so each
    // entry is final before it is extended.
    for (size_t set = 1; set < ((size_t)1 << k); set++) {
        for (int j = 0; j < k; j++) {
            double here = best[set * k + j];
            // A j outside set is never written, so its entry stays infinite and is skipped.
            if (here == INFINITY) {
                continue;
            }
            for (int t = 0; t < k; t++) {
                if (set & ((size_t)1 << t)) {
                    continue;
                }
                double& next = best[(set | ((size_t)1 << t)) * k + t];
                next = std::min(next, here + RouteDistance(p[skip + j], p[skip + t]));
            }
        }
    }
    double optimum = INFINITY;
    size_t all = ((size_t)1 << k) - 1;
    for (int j = 0; j < k; j++) {
        // For a closed route the leg from the last node back to the origin is added; an open path
        // simply ends at j.
        double back = c.closed ? RouteDistance(p[skip + j], origin) : 0.0;
        optimum = std::min(optimum, best[all * k + j] + back);
    }
    return optimum;
}

namespace {

// The tour problem a case is: the points, then the start when it has one,
// then a free end at distance 0 from all when it is open. The start and the
// free end are held together by an edge of cost -offset, which every tour
// that leaves them apart cannot make up for; the bound adds offset back.
struct CostMatrix {
    int n;
    std::vector<double> cost;
    // offset is 0 unless the route has both a start and a free end.
    double offset;
};

// Nodes are numbered points first, then the start, then the free end. Open from a start with 3
// points gives start 3, free end 4 and n = 5. Open without a start has only the free end, whose
// two zero edges turn a tour into a path with both ends free.
CostMatrix BuildCostMatrix(const RouteCase& c)
{
    int points = (int)c.points.size();
    int startNode = c.hasStart ? points : -1;
    int freeEnd = c.closed ? -1 : points + (c.hasStart ? 1 : 0);
    CostMatrix m;
    m.n = points + (c.hasStart ? 1 : 0) + (c.closed ? 0 : 1);
    m.cost.assign((size_t)m.n * m.n, 0.0);
    m.offset = 0.0;
    auto at = [&](int v) { return v == startNode ? c.start : c.points[v]; };
    double total = 0.0;
    for (int a = 0; a < m.n; a++) {
        for (int b = 0; b < m.n; b++) {
            double d = 0.0;
            // Edges touching the free end cost 0, so leaving the route at any point is free. The
            // diagonal stays 0 too.
            if (a != b && a != freeEnd && b != freeEnd) {
                d = RouteDistance(at(a), at(b));
            }
            m.cost[(size_t)a * m.n + b] = d;
            total += d;
        }
    }
    if (startNode >= 0 && freeEnd >= 0) {
        // total counts every pair twice and adds 1, so it exceeds any tour's positive cost.
        m.offset = total + 1.0;
        m.cost[(size_t)startNode * m.n + freeEnd] = -m.offset;
        m.cost[(size_t)freeEnd * m.n + startNode] = -m.offset;
    }
    return m;
}

// The weight of the minimum 1-tree under node weights pi (a spanning tree
// of nodes 1..n-1 and node 0's two cheapest edges), and each node's degree.
double OneTree(const CostMatrix& m, const std::vector<double>& pi, std::vector<int>* degree)
{
    // Prim's algorithm over nodes 1..n-1 with weights cost + pi[v] + pi[u], O(n^2) per call. Node
    // 0 is left out and joined afterwards.
    int n = m.n;
    std::vector<double> key(n, INFINITY);
    std::vector<int> parent(n, -1);
    std::vector<char> inTree(n, 0);
    degree->assign(n, 0);
    double weight = 0.0;
    // Node 1 seeds the tree with no parent, so its key of 0 adds nothing and no degree.
    key[1] = 0.0;
    for (int added = 0; added < n - 1; added++) {
        int v = -1;
        for (int u = 1; u < n; u++) {
            if (!inTree[u] && (v < 0 || key[u] < key[v])) {
                v = u;
            }
        }
        inTree[v] = 1;
        if (parent[v] >= 0) {
            weight += key[v];
            (*degree)[v]++;
            (*degree)[parent[v]]++;
        }
        const double* row = &m.cost[(size_t)v * n];
        for (int u = 1; u < n; u++) {
            double w = row[u] + pi[v] + pi[u];
            if (!inTree[u] && w < key[u]) {
                key[u] = w;
                parent[u] = v;
            }
        }
    }
    // Node 0 joins by its two cheapest weighted edges. With n >= 3 there are at least two
    // candidates, so first and second are both set.
    int first = -1;
    int second = -1;
    for (int u = 1; u < n; u++) {
        double w = m.cost[u] + pi[0] + pi[u];
        if (first < 0 || w < m.cost[first] + pi[0] + pi[first]) {
            second = first;
            first = u;
        } else if (second < 0 || w < m.cost[second] + pi[0] + pi[second]) {
            second = u;
        }
    }
    weight += m.cost[first] + pi[0] + pi[first] + m.cost[second] + pi[0] + pi[second];
    (*degree)[0] = 2;
    (*degree)[first]++;
    (*degree)[second]++;
    // Each pi[v] entered the weight once per incident edge. A tour has degree 2 everywhere, so
    // subtracting 2 pi[v] leaves every tour's cost unchanged and keeps the result a lower bound
    // for any pi.
    for (int v = 0; v < n; v++) {
        weight -= 2.0 * pi[v];
    }
    return weight;
}

}  // namespace

double OneTreeBound(const RouteCase& c, double upperBound)
{
    CostMatrix m = BuildCostMatrix(c);
    // With fewer than 3 nodes no 1-tree exists, and the caller's upper bound is returned as is.
    if (m.n < 3) {
        return upperBound;
    }
    std::vector<double> pi(m.n, 0.0);
    std::vector<double> bestPi = pi;
    std::vector<int> degree;
    std::vector<double> direction(m.n, 0.0);
    double best = -INFINITY;
    double scale = 2.0;
    int sinceBetter = 0;
    // The step halves after `patience` rounds without a better bound, and
    // the search ends at a thousandth of the first step. Clustered points
    // need many rounds at each step (with ten, the bound on 150 clustered
    // points stayed 4 to 9 % low; with a hundred it is within 1 %); at 1,000
    // evenly spread points twenty are within 0.01 % of a hundred, in a third
    // of the time.
    const int patience = std::max(20, 15000 / m.n);
    // scale starts at 2 and falls below 1e-3 after 11 halvings (2 / 2048 is about 0.00098).
    for (int iteration = 0; iteration < 20000 && scale > 1e-3; iteration++) {
        double w = OneTree(m, pi, &degree) + m.offset;
        // A bound counts as better only if it beats the best by a relative 1e-12, so rounding
        // noise does not reset patience.
        if (iteration == 0 || w > best + 1e-12 * fabs(best)) {
            best = w;
            bestPi = pi;
            sinceBetter = 0;
        } else if (++sinceBetter >= patience) {
            scale *= 0.5;
            sinceBetter = 0;
            // A stall restarts from the best multipliers at half the step, not from wherever the
            // search drifted.
            pi = bestPi;
            continue;
        }
        // The subgradient is degree - 2: a node of degree 3 gets a larger pi, making its edges
        // dearer, and a leaf gets a smaller one.
        double norm = 0.0;
        for (int v = 0; v < m.n; v++) {
            // A blend with the last direction damps the zig-zag of plain
            // subgradient steps.
            direction[v] = 0.7 * (degree[v] - 2) + 0.3 * direction[v];
            norm += direction[v] * direction[v];
        }
        bool isTour = std::all_of(degree.begin(), degree.end(), [](int d) { return d == 2; });
        if (isTour || norm == 0.0) {
            break;  // the 1-tree is a tour: the bound is the optimum
        }
        // The step is the gap to upperBound over the squared norm, scaled. The floor of 1e-9 of
        // upperBound keeps it moving when w already reaches the reference.
        double step = scale * std::max(upperBound - w, 1e-9 * fabs(upperBound)) / norm;
        for (int v = 0; v < m.n; v++) {
            pi[v] += step * direction[v];
        }
    }
    return best;
}

uint64_t NextTestRandom(TestRandom* random)
{
    // Adds a fixed odd increment to the state and scrambles it with xor-shifts and multiplies.
    // Equal seeds give equal sequences, which keeps every generated case fixed.
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double TestUniform(TestRandom* random)
{
    // Keeps the top 53 bits and scales them by 2^-53, so results lie in [0, 1) and are exact
    // doubles.
    return (double)(NextTestRandom(random) >> 11) * (1.0 / 9007199254740992.0);
}

std::vector<RoutePoint> RandomPoints(int count, uint64_t stream, double side)
{
    TestRandom random = {stream};
    std::vector<RoutePoint> points(count);
    for (RoutePoint& p : points) {
        p.x = (float)(TestUniform(&random) * side);
        p.y = (float)(TestUniform(&random) * side);
    }
    return points;
}

std::vector<RoutePoint> ClusteredPoints(int count, int clusters, uint64_t stream, double side)
{
    TestRandom random = {stream};
    std::vector<RoutePoint> centres(clusters);
    for (RoutePoint& c : centres) {
        c.x = (float)(TestUniform(&random) * side);
        c.y = (float)(TestUniform(&random) * side);
    }
    std::vector<RoutePoint> points(count);
    // Side 4096 with 16 clusters gives radius 4096 / (4 * 4) = 256. Points may land outside the
    // square.
    double radius = side / (4.0 * sqrt((double)clusters));
    for (RoutePoint& p : points) {
        const RoutePoint& c = centres[NextTestRandom(&random) % (uint64_t)clusters];
        double angle = TestUniform(&random) * 2.0 * M_PI;
        // Taking sqrt of the uniform draw spreads points evenly over each disk's area instead of
        // bunching them at the centre.
        double r = radius * sqrt(TestUniform(&random));
        p.x = (float)(c.x + r * cos(angle));
        p.y = (float)(c.y + r * sin(angle));
    }
    return points;
}

// A standard normal number (Box and Muller).
static double TestNormal(TestRandom* random)
{
    double u = 1.0 - TestUniform(random);  // in (0, 1]
    double v = TestUniform(random);
    return sqrt(-2.0 * log(u)) * cos(2.0 * M_PI * v);
}

std::vector<RoutePoint> GaussianClusters(int count, uint64_t stream, double side)
{
    TestRandom random = {stream};
    // Between 10 and 20 clusters.
    int clusters = 10 + (int)(NextTestRandom(&random) % 11);
    std::vector<double> centreX(clusters);
    std::vector<double> centreY(clusters);
    std::vector<double> spread(clusters);
    std::vector<double> weightUpTo(clusters);
    double total = 0.0;
    for (int k = 0; k < clusters; k++) {
        centreX[k] = TestUniform(&random) * side;
        centreY[k] = TestUniform(&random) * side;
        // 12.5^u runs over [1, 12.5), so the spread is 0.004 to 0.05 of side: 16.4 to 204.8 at
        // side 4096.
        spread[k] = side * 0.004 * pow(12.5, TestUniform(&random));
        // Weights in [1, 8), kept as running totals for the pick below.
        total += 1.0 + 7.0 * TestUniform(&random);
        weightUpTo[k] = total;
    }
    std::vector<RoutePoint> points(count);
    for (RoutePoint& p : points) {
        double pick = TestUniform(&random) * total;
        int k = 0;
        // A linear scan for the first running total above pick. The k + 1 < clusters bound keeps k
        // in range should pick reach total.
        while (k + 1 < clusters && weightUpTo[k] <= pick) {
            k++;
        }
        p.x = (float)(centreX[k] + spread[k] * TestNormal(&random));
        p.y = (float)(centreY[k] + spread[k] * TestNormal(&random));
    }
    return points;
}

// Random shares of a whole, each at least a third of an even share.
static std::vector<double> RandomShares(TestRandom* random, int count)
{
    std::vector<double> shares(count);
    double sum = 0.0;
    for (double& share : shares) {
        // Raw shares lie in [1, 3), so sum < 3 * count and every normalised share exceeds 1 / (3 *
        // count).
        share = 1.0 + 2.0 * TestUniform(random);
        sum += share;
    }
    for (double& share : shares) {
        share /= sum;
    }
    return shares;
}

ConvexClusters ConvexCurveClusters(int count, uint64_t stream)
{
    TestRandom random = {stream};
    // Corners go counterclockwise on a 1700 by 1300 ellipse, separated by random shares of the
    // full turn.
    int clusters = 10 + (int)(NextTestRandom(&random) % 11);
    std::vector<double> cornerX(clusters);
    std::vector<double> cornerY(clusters);
    std::vector<double> angleShare = RandomShares(&random, clusters);
    double angle = TestUniform(&random) * 2.0 * M_PI;
    for (int k = 0; k < clusters; k++) {
        cornerX[k] = 1700.0 * cos(angle);
        cornerY[k] = 1300.0 * sin(angle);
        angle += angleShare[k] * 2.0 * M_PI;
    }
    std::vector<double> memberShare = RandomShares(&random, clusters);
    std::vector<RoutePoint> points;
    std::vector<RoutePoint> beforeFirst(clusters);  // on each arc, before its first member
    std::vector<int> clusterOf;
    int placed = 0;
    for (int k = 0; k < clusters; k++) {
        int before = (k + clusters - 1) % clusters;
        int after = (k + 1) % clusters;
        double headingIn = atan2(cornerY[k] - cornerY[before], cornerX[k] - cornerX[before]);
        double headingOut = atan2(cornerY[after] - cornerY[k], cornerX[after] - cornerX[k]);
        // Each corner is cut by a circular arc tangent to its incoming and outgoing sides, and
        // bend is the turn the arc spans.
        double bend = remainder(headingOut - headingIn, 2.0 * M_PI);  // in (0, pi)
        // The last cluster takes what is left. The clamp gives every later cluster at least one
        // member.
        int members = k + 1 == clusters ? count - placed : (int)(count * memberShare[k] + 0.5);
        members = std::max(1, std::min(members, count - placed - (clusters - 1 - k)));
        // Members at least about two units apart along the arc.
        double radius = std::max(40.0 + 160.0 * TestUniform(&random), 2.0 * (members + 1) / bend);
        // The radius keeps the arc, radius * bend, at least 2 * (members + 1): bend 0.5 with 9
        // members needs radius 40. tangent is the distance from the corner back to where the arc
        // meets each side.
        double tangent = radius * tan(bend / 2.0);
        double inX = cornerX[k] - tangent * cos(headingIn);
        double inY = cornerY[k] - tangent * sin(headingIn);
        // The centre lies a radius to the left of the incoming side, inside a counterclockwise
        // curve.
        double centreX = inX - radius * sin(headingIn);
        double centreY = inY + radius * cos(headingIn);
        std::vector<double> gaps = RandomShares(&random, members + 1);
        // The angle from the centre to the point where the arc meets the incoming side. members +
        // 1 gaps share the bend, and the last gap is left before the outgoing side.
        double along = headingIn - M_PI / 2.0;
        double early = along + 0.5 * gaps[0] * bend;
        beforeFirst[k] = {(float)(centreX + radius * cos(early)),
                          (float)(centreY + radius * sin(early))};
        for (int i = 0; i < members; i++) {
            along += gaps[i] * bend;
            points.push_back({(float)(centreX + radius * cos(along)),
                              (float)(centreY + radius * sin(along))});
            clusterOf.push_back(k);
        }
        placed += members;
    }
    // The longest side last, from the last point back to the first.
    int n = (int)points.size();
    // Finds the longest side, including the closing side from the last point to the first.
    int longest = 0;
    for (int i = 1; i < n; i++) {
        if (RouteDistance(points[i], points[(i + 1) % n]) >
            RouteDistance(points[longest], points[(longest + 1) % n])) {
            longest = i;
        }
    }
    // If the closing side is already longest, (n - 1 + 1) % n is 0 and the order is kept.
    // Otherwise the point after the longest side becomes first.
    std::rotate(points.begin(), points.begin() + (longest + 1) % n, points.end());
    ConvexClusters result;
    result.points = points;
    // The start on the first point's arc, just before it.
    result.start = beforeFirst[clusterOf[(longest + 1) % n]];
    return result;
}

// Prim's algorithm in O(n^2). The root's key of 0 adds nothing.
double SpanningTreeLength(const std::vector<RoutePoint>& points)
{
    int n = (int)points.size();
    if (n < 2) {
        return 0.0;
    }
    std::vector<double> key(n, INFINITY);
    std::vector<char> inTree(n, 0);
    double length = 0.0;
    key[0] = 0.0;
    for (int added = 0; added < n; added++) {
        int v = -1;
        for (int u = 0; u < n; u++) {
            if (!inTree[u] && (v < 0 || key[u] < key[v])) {
                v = u;
            }
        }
        inTree[v] = 1;
        length += key[v];
        for (int u = 0; u < n; u++) {
            if (!inTree[u]) {
                key[u] = std::min(key[u], RouteDistance(points[v], points[u]));
            }
        }
    }
    return length;
}

double PathLength(const std::vector<RoutePoint>& points, bool closed)
{
    int n = (int)points.size();
    double length = 0.0;
    for (int i = 1; i < n; i++) {
        length += RouteDistance(points[i - 1], points[i]);
    }
    // One point closed adds no leg, so its length is 0.
    if (closed && n > 1) {
        length += RouteDistance(points[n - 1], points[0]);
    }
    return length;
}

std::vector<RoutePoint> EllipsePoints(int count, uint64_t stream, double a, double b)
{
    TestRandom random = {stream};
    // Random gaps, each at least a third of the even share, summing to 2 pi.
    std::vector<double> gaps(count);
    double sum = 0.0;
    for (double& g : gaps) {
        g = 1.0 + 2.0 * TestUniform(&random);
        sum += g;
    }
    // A random starting angle. The gaps sum to a full turn, so the points go once counterclockwise
    // round the ellipse.
    double turn = TestUniform(&random) * 2.0 * M_PI;
    std::vector<RoutePoint> points(count);
    double angle = turn;
    for (int i = 0; i < count; i++) {
        points[i].x = (float)(a * cos(angle));
        points[i].y = (float)(b * sin(angle));
        angle += gaps[i] / sum * 2.0 * M_PI;
    }
    return points;
}

bool IsStrictlyConvexPolygon(const std::vector<RoutePoint>& points)
{
    int n = (int)points.size();
    if (n < 3) {
        return false;
    }
    double winding = 0.0;
    for (int i = 0; i < n; i++) {
        const RoutePoint& a = points[i];
        const RoutePoint& b = points[(i + 1) % n];
        const RoutePoint& c = points[(i + 2) % n];
        double ux = (double)b.x - a.x;
        double uy = (double)b.y - a.y;
        double vx = (double)c.x - b.x;
        double vy = (double)c.y - b.y;
        double cross = ux * vy - uy * vx;
        // Every turn must be strictly left, so collinear or repeated points and clockwise order
        // all fail.
        if (cross <= 0.0) {
            return false;
        }
        // atan2 of cross and dot is each turn's exterior angle. A convex polygon turns 2 pi in
        // all, which rejects a sequence that winds twice, such as a pentagram whose turns are all
        // left but sum to 4 pi.
        winding += atan2(cross, ux * vx + uy * vy);
    }
    return fabs(winding - 2.0 * M_PI) < 1e-6;
}
