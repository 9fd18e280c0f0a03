// The route planner on 100 and 1,000 random points spread over the map:
// an open route from a start, and a closed tour. Beside the times, the
// route's length and its gap to the Held-Karp (1-tree) lower bound, which
// is itself below the optimum (by about 0.5 to 1.5 % on such points).
#include <benchmark/benchmark.h>

#include <map>
#include <utility>
#include <vector>

#include "route/route.h"
#include "tests/route/route_reference.h"

namespace {

RouteCase BenchCase(int count, bool closed)
{
    RouteCase c;
    c.points = RandomPoints(count, 2024 + (uint64_t)count, 4096.0);
    c.hasStart = !closed;
    c.start = {2048.0f, 300.0f};
    c.closed = closed;
    return c;
}

// The bound takes seconds at 1,000 points, so each is computed once.
double Bound(const RouteCase& c, double length)
{
    static std::map<std::pair<size_t, bool>, double> bounds;
    std::pair<size_t, bool> key = {c.points.size(), c.closed};
    if (bounds.count(key) == 0) {
        bounds[key] = OneTreeBound(c, length);
    }
    return bounds[key];
}

void BM_PlanRoute(benchmark::State& state)
{
    RouteCase c = BenchCase((int)state.range(0), state.range(1) != 0);
    RouteRequest request = CaseRequest(c);
    std::vector<int> order(c.points.size());
    for (auto _ : state) {
        if (PlanRoute(&request, order.data()) != kRoutePlanned) {
            state.SkipWithError("the planner failed");
            return;
        }
        benchmark::DoNotOptimize(order.data());
    }
    double length = CaseLength(c, order);
    state.counters["length"] = length;
    state.counters["gap_to_bound_pct"] = 100.0 * (length / Bound(c, length) - 1.0);
}
BENCHMARK(BM_PlanRoute)
    ->ArgNames({"points", "closed"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
