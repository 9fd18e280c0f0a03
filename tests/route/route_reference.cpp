#include "tests/route/route_reference.h"

#include <math.h>

#include <algorithm>
#include <numeric>

RouteRequest CaseRequest(const RouteCase& c)
{
    RouteRequest request = {};
    request.points = c.points.data();
    request.count = (int)c.points.size();
    request.hasStart = c.hasStart;
    request.start = c.start;
    request.closed = c.closed;
    return request;
}

bool PlanCase(const RouteCase& c, std::vector<int>* order, int kickBudget, unsigned variant)
{
    RouteRequest request = CaseRequest(c);
    request.kickBudget = kickBudget;
    request.variant = variant;
    order->assign(c.points.size(), -1);
    return PlanRoute(&request, order->data()) == kRoutePlanned;
}

double CaseLength(const RouteCase& c, const std::vector<int>& order)
{
    return RouteLength(c.points.data(), order.data(), (int)order.size(),
                       c.hasStart ? &c.start : NULL, c.closed);
}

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
    bool pinned = c.hasStart || c.closed;
    RoutePoint origin = c.hasStart ? c.start : p[0];
    // With point 0 as origin it is already visited.
    int skip = (!c.hasStart && c.closed) ? 1 : 0;
    int k = n - skip;
    if (k == 0) {
        return 0.0;
    }
    std::vector<double> best((size_t)k << k, INFINITY);
    for (int j = 0; j < k; j++) {
        best[((size_t)1 << j) * k + j] = pinned ? RouteDistance(origin, p[skip + j]) : 0.0;
    }
    for (size_t set = 1; set < ((size_t)1 << k); set++) {
        for (int j = 0; j < k; j++) {
            double here = best[set * k + j];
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
    double offset;
};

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
            if (a != b && a != freeEnd && b != freeEnd) {
                d = RouteDistance(at(a), at(b));
            }
            m.cost[(size_t)a * m.n + b] = d;
            total += d;
        }
    }
    if (startNode >= 0 && freeEnd >= 0) {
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
    int n = m.n;
    std::vector<double> key(n, INFINITY);
    std::vector<int> parent(n, -1);
    std::vector<char> inTree(n, 0);
    degree->assign(n, 0);
    double weight = 0.0;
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
    for (int v = 0; v < n; v++) {
        weight -= 2.0 * pi[v];
    }
    return weight;
}

}  // namespace

double OneTreeBound(const RouteCase& c, double upperBound)
{
    CostMatrix m = BuildCostMatrix(c);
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
    for (int iteration = 0; iteration < 20000 && scale > 1e-3; iteration++) {
        double w = OneTree(m, pi, &degree) + m.offset;
        if (iteration == 0 || w > best + 1e-12 * fabs(best)) {
            best = w;
            bestPi = pi;
            sinceBetter = 0;
        } else if (++sinceBetter >= patience) {
            scale *= 0.5;
            sinceBetter = 0;
            pi = bestPi;
            continue;
        }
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
        double step = scale * std::max(upperBound - w, 1e-9 * fabs(upperBound)) / norm;
        for (int v = 0; v < m.n; v++) {
            pi[v] += step * direction[v];
        }
    }
    return best;
}

uint64_t NextTestRandom(TestRandom* random)
{
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double TestUniform(TestRandom* random)
{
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
    double radius = side / (4.0 * sqrt((double)clusters));
    for (RoutePoint& p : points) {
        const RoutePoint& c = centres[NextTestRandom(&random) % (uint64_t)clusters];
        double angle = TestUniform(&random) * 2.0 * M_PI;
        double r = radius * sqrt(TestUniform(&random));
        p.x = (float)(c.x + r * cos(angle));
        p.y = (float)(c.y + r * sin(angle));
    }
    return points;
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
        if (cross <= 0.0) {
            return false;
        }
        winding += atan2(cross, ux * vx + uy * vy);
    }
    return fabs(winding - 2.0 * M_PI) < 1e-6;
}
