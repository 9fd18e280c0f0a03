// Finds the shortest routes it can for the reference cases, by long runs of
// the planner (every variant from F to F + V - 1 at M times the default
// budget), keeps for each the shorter of that and the length already kept,
// and prints the whole of best_known_routes.cpp:
//
//   build/tests/route/route_best_known [M [V [F]]] > new_routes.cpp
//   mv new_routes.cpp tests/route/best_known_routes.cpp
//
// M is 10, V 4 and F 1 unless given; a run takes about an hour on a
// two-core machine. Variants not run before (a higher F) add to what is
// kept rather than find it again. It prints each case's progress on
// standard error.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "route/route.h"
#include "route/route_search.h"
#include "tests/route/route_reference.h"

int main(int argc, char** argv)
{
    int multiple = argc > 1 ? atoi(argv[1]) : 10;
    int variants = argc > 2 ? atoi(argv[2]) : 4;
    int firstVariant = argc > 3 ? atoi(argv[3]) : 1;
    if (multiple < 1 || variants < 1 || firstVariant < 1) {
        fprintf(stderr, "usage: route_best_known [BUDGET_MULTIPLE [VARIANTS [FIRST_VARIANT]]]\n");
        return 2;
    }
    std::vector<ReferenceCase> cases = ReferenceCases();
    printf("// The shortest routes known for the reference cases: the best of long\n"
           "// runs of the planner, written by route_best_known (see there). A\n"
           "// length here is no proven optimum; the tests and the benchmark\n"
           "// measure routes against it, and against the 1-tree bound.\n"
           "#include \"tests/route/route_reference.h\"\n"
           "\n"
           "namespace {\n"
           "\n"
           "struct BestKnownRoute {\n"
           "    RouteLayout layout;\n"
           "    int count;\n"
           "    int draw;\n"
           "    RouteForm form;\n"
           "    double length;\n"
           "};\n"
           "\n"
           "const BestKnownRoute kBestKnown[] = {\n");
    for (const ReferenceCase& r : cases) {
        RouteCase c = LayoutCase(r.layout, r.count, r.draw, r.form);
        double best = BestKnownLength(r.layout, r.count, r.draw, r.form);
        double kept = best;
        for (int variant = firstVariant; variant < firstVariant + variants; variant++) {
            std::vector<int> order;
            if (!PlanCase(c, &order, multiple * DefaultKickBudget(r.count), (unsigned)variant)) {
                fprintf(stderr, "route_best_known: the planner failed\n");
                return 1;
            }
            double length = CaseLength(c, order);
            best = best > 0.0 ? std::min(best, length) : length;
        }
        fprintf(stderr, "%s %d draw %d %s: %.3f (kept %.3f)\n", kRouteLayoutNames[r.layout],
                r.count, r.draw, kRouteFormNames[r.form], best, kept);
        printf("    {k%sLayout, %d, %d, k%s, %.6f},\n", kRouteLayoutNames[r.layout], r.count,
               r.draw, kRouteFormNames[r.form], best);
    }
    printf("};\n"
           "\n"
           "}  // namespace\n"
           "\n"
           "double BestKnownLength(RouteLayout layout, int count, int draw, RouteForm form)\n"
           "{\n"
           "    for (const BestKnownRoute& route : kBestKnown) {\n"
           "        if (route.layout == layout && route.count == count && route.draw == draw &&\n"
           "            route.form == form) {\n"
           "            return route.length;\n"
           "        }\n"
           "    }\n"
           "    return 0.0;\n"
           "}\n");
    return 0;
}
