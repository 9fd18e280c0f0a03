// The shortest routes known for the reference cases: the best of long
// runs of the planner, written by route_best_known (see there). A
// length here is no proven optimum; the tests and the benchmark
// measure routes against it, and against the 1-tree bound.
#include "tests/route/route_reference.h"

namespace {

struct BestKnownRoute {
    RouteLayout layout;
    int count;
    int seed;
    RouteForm form;
    double length;
};

const BestKnownRoute kBestKnown[] = {
    {kUniformLayout, 0, 0, kOpen, 0.0},
};

}  // namespace

double BestKnownLength(RouteLayout layout, int count, int seed, RouteForm form)
{
    for (const BestKnownRoute& route : kBestKnown) {
        if (route.layout == layout && route.count == count && route.seed == seed &&
            route.form == form) {
            return route.length;
        }
    }
    return 0.0;
}
