// Feeds arbitrary points to the route planner: the first byte picks the
// form, the rest are the points' floats (any bit pattern, so copies, huge
// spreads and non-finite values all come). A finite request must give every
// index once; one with a non-finite value must be refused, the order left
// alone.
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "route/route.h"

// Enough points that the planner searches rather than solving exactly,
// few enough that a run stays short; the budget too.
static const size_t kMostPoints = 200;
static const int kKicks = 50;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + 2 * sizeof(float)) {
        return 0;
    }
    unsigned char form = data[0];
    data++;
    size--;
    RouteRequest request;
    memset(&request, 0, sizeof request);
    request.hasStart = form & 1;
    request.closed = (form >> 1) & 1;
    request.kickBudget = kKicks;
    if (request.hasStart) {
        memcpy(&request.start, data, sizeof request.start);
        data += sizeof request.start;
        size -= sizeof request.start;
    }
    size_t count = size / sizeof(RoutePoint);
    if (count > kMostPoints) {
        count = kMostPoints;
    }
    std::vector<RoutePoint> points(count);
    if (count > 0) {
        memcpy(points.data(), data, count * sizeof(RoutePoint));
    }
    request.points = points.data();
    request.count = (int)count;
    bool finite = !request.hasStart || (isfinite(request.start.x) && isfinite(request.start.y));
    for (const RoutePoint& p : points) {
        finite = finite && isfinite(p.x) && isfinite(p.y);
    }
    std::vector<int> order(count + 1, -1);
    RouteResult result = PlanRoute(&request, order.data());
    if (!finite) {
        if (result != kRouteInvalidInput || order != std::vector<int>(count + 1, -1)) {
            abort();
        }
        return 0;
    }
    // A slow run (the sanitizers' build) may meet the time limit: the
    // route is as complete.
    if ((result != kRoutePlanned && result != kRouteTimeLimited) || order[count] != -1) {
        abort();
    }
    std::vector<char> seen(count, 0);
    for (size_t i = 0; i < count; i++) {
        if (order[i] < 0 || (size_t)order[i] >= count || seen[order[i]]) {
            abort();
        }
        seen[order[i]] = 1;
    }
    return 0;
}
