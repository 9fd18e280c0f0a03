// How short the planner's routes are and how much processor time they take,
// per layout, size and form, over several draws:
//
// - gap_median_pct, gap_worst_pct: the route's length over the reference,
//   less one, in percent. The reference is the optimum for convex clusters
//   (known by construction), else the best known route (best_known_routes.cpp,
//   the best of long runs of the planner); a negative gap is a route shorter
//   than any kept.
// - bound_gap_pct: the median of the route's length over the Held-Karp
//   (1-tree) lower bound, less one; for convex clusters the bound's own gap
//   to the optimum, which shows how much of a gap to the bound is the
//   bound's. Computed up to 300 points (convex clusters: 1,000), where it
//   takes seconds rather than minutes.
// - cpu_median_s, cpu_worst_s: processor time of one plan.
// - time_limited: plans the time limit ended (never, unless the machine is
//   very slow: the budget decides).
//
// Every request has the tests' generous time limit, so that the budget
// alone decides each route however busy the machine; BM_LargeRoute asks as
// the tool does, with the default limit.
#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "route/route.h"
#include "tests/route/route_reference.h"

namespace {

double ProcessSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec + 1e-9 * (double)now.tv_nsec;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct Group {
    RouteLayout layout;
    int count;
    RouteForm form;
    int draws;
};

void BM_RouteQuality(benchmark::State& state, Group group)
{
    std::vector<double> gaps;
    std::vector<double> times;
    std::vector<double> boundGaps;
    int limited = 0;
    for (auto _ : state) {
        gaps.clear();
        times.clear();
        boundGaps.clear();
        for (int draw = 1; draw <= group.draws; draw++) {
            RouteCase c = LayoutCase(group.layout, group.count, draw, group.form);
            RouteRequest request = CaseRequest(c);
            std::vector<int> order(c.points.size());
            double before = ProcessSeconds();
            RouteResult result = PlanRoute(&request, order.data());
            times.push_back(ProcessSeconds() - before);
            if (result != kRoutePlanned && result != kRouteTimeLimited) {
                state.SkipWithError("the planner failed");
                return;
            }
            limited += result == kRouteTimeLimited;
            double length = CaseLength(c, order);
            bool convex = group.layout == kConvexClustersLayout;
            double reference = convex ? ConvexClustersOptimum(group.count, draw, group.form)
                                      : BestKnownLength(group.layout, group.count, draw,
                                                        group.form);
            if (reference <= 0.0) {
                state.SkipWithError("no best known route kept for a case");
                return;
            }
            gaps.push_back(100.0 * (length / reference - 1.0));
            if (group.count <= 300 || (convex && group.count <= 1000)) {
                double bound = OneTreeBound(c, length);
                boundGaps.push_back(100.0 * ((convex ? reference : length) / bound - 1.0));
            }
        }
    }
    state.counters["gap_median_pct"] = Median(gaps);
    state.counters["gap_worst_pct"] = *std::max_element(gaps.begin(), gaps.end());
    state.counters["cpu_median_s"] = Median(times);
    state.counters["cpu_worst_s"] = *std::max_element(times.begin(), times.end());
    if (!boundGaps.empty()) {
        state.counters["bound_gap_pct"] = Median(boundGaps);
    }
    state.counters["time_limited"] = limited;
}

// Many packages, as the tool plans them: with the default time limit,
// which the budget must end first.
void BM_LargeRoute(benchmark::State& state)
{
    int count = (int)state.range(0);
    RouteCase c = LayoutCase(kClusteredLayout, count, 1, kOpen);
    RouteRequest request = CaseRequest(c);
    request.timeLimitSeconds = 0.0;
    std::vector<int> order(c.points.size());
    int limited = 0;
    for (auto _ : state) {
        RouteResult result = PlanRoute(&request, order.data());
        if (result != kRoutePlanned && result != kRouteTimeLimited) {
            state.SkipWithError("the planner failed");
            return;
        }
        limited += result == kRouteTimeLimited;
    }
    state.counters["length"] = CaseLength(c, order);
    state.counters["time_limited"] = limited;
}
BENCHMARK(BM_LargeRoute)
    ->ArgName("points")
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int RegisterGroups()
{
    std::vector<Group> groups;
    for (RouteLayout layout : {kUniformLayout, kClusteredLayout}) {
        for (int count : {100, 200, 300, 1000, 2000}) {
            for (RouteForm form : {kOpen, kOpenFromStart, kClosed}) {
                groups.push_back({layout, count, form, count <= 300 ? 5 : 3});
            }
        }
    }
    for (int count : {100, 300, 1000}) {
        for (RouteForm form : {kOpen, kOpenFromStart, kClosed}) {
            groups.push_back({kConvexClustersLayout, count, form, 3});
        }
    }
    for (const Group& group : groups) {
        std::string name = std::string("BM_RouteQuality/") + kRouteLayoutNames[group.layout] +
                           "/" + std::to_string(group.count) + "/" + kRouteFormNames[group.form];
        benchmark::RegisterBenchmark(name.c_str(), BM_RouteQuality, group)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int kRegistered = RegisterGroups();

}  // namespace

BENCHMARK_MAIN();
