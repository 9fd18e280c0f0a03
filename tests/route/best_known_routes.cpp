// The shortest routes known for the reference cases: the best of long
// runs of the planner, written by route_best_known (see there). A
// length here is no proven optimum; the tests and the benchmark
// measure routes against it, and against the 1-tree bound.
#include "tests/route/route_reference.h"

namespace {

// One row of the table, keyed by the four fields that BestKnownLength compares; `length` is the
// value it returns for that key.
struct BestKnownRoute {
    // The table holds rows for kUniformLayout and kClusteredLayout only.
    RouteLayout layout;
    // Counts in the table are 100, 200, 300, 1000 and 2000; any other count finds no row.
    int count;
    // Counts 100 to 300 have draws 1 to 5, while counts 1000 and 2000 have only draws 1 to 3, so
    // for example (kUniformLayout, 1000, 4, kOpen) has no row.
    int draw;
    // Each layout, count and draw has exactly three rows, one per form: kOpen, kOpenFromStart and
    // kClosed.
    RouteForm form;
    // Stored to six decimals; every entry is positive, the smallest being 14026.571162 for
    // clustered, 100 points, draw 2, kOpen.
    double length;
};

// Holds 126 rows, 63 per layout (three counts of 15 rows and two of 9), grouped by layout, then
// count, then draw, then form, with no key repeated. The lookup does not depend on this order, but
// keeping it makes a missing or duplicated row easy to spot when the table is rewritten.
const BestKnownRoute kBestKnown[] = {
    {kUniformLayout, 100, 1, kOpen, 30527.817897},
    {kUniformLayout, 100, 1, kOpenFromStart, 31128.416196},
    {kUniformLayout, 100, 1, kClosed, 32103.288473},
    {kUniformLayout, 100, 2, kOpen, 29590.714887},
    {kUniformLayout, 100, 2, kOpenFromStart, 30360.095506},
    {kUniformLayout, 100, 2, kClosed, 30527.716983},
    {kUniformLayout, 100, 3, kOpen, 30303.357683},
    {kUniformLayout, 100, 3, kOpenFromStart, 30730.830381},
    {kUniformLayout, 100, 3, kClosed, 31391.510734},
    {kUniformLayout, 100, 4, kOpen, 30517.521209},
    {kUniformLayout, 100, 4, kOpenFromStart, 30992.741675},
    {kUniformLayout, 100, 4, kClosed, 31571.227698},
    {kUniformLayout, 100, 5, kOpen, 28985.645492},
    {kUniformLayout, 100, 5, kOpenFromStart, 29421.054051},
    {kUniformLayout, 100, 5, kClosed, 30029.792998},
    {kUniformLayout, 200, 1, kOpen, 41724.135695},
    {kUniformLayout, 200, 1, kOpenFromStart, 42294.374942},
    {kUniformLayout, 200, 1, kClosed, 42747.513628},
    {kUniformLayout, 200, 2, kOpen, 42477.993025},
    {kUniformLayout, 200, 2, kOpenFromStart, 42815.155750},
    {kUniformLayout, 200, 2, kClosed, 43401.170483},
    {kUniformLayout, 200, 3, kOpen, 43845.779044},
    {kUniformLayout, 200, 3, kOpenFromStart, 44302.391877},
    {kUniformLayout, 200, 3, kClosed, 44810.488472},
    {kUniformLayout, 200, 4, kOpen, 40167.772822},
    {kUniformLayout, 200, 4, kOpenFromStart, 40459.075604},
    {kUniformLayout, 200, 4, kClosed, 41402.933411},
    {kUniformLayout, 200, 5, kOpen, 43827.754268},
    {kUniformLayout, 200, 5, kOpenFromStart, 44300.820607},
    {kUniformLayout, 200, 5, kClosed, 44752.993740},
    {kUniformLayout, 300, 1, kOpen, 51174.538062},
    {kUniformLayout, 300, 1, kOpenFromStart, 51646.522995},
    {kUniformLayout, 300, 1, kClosed, 51864.170041},
    {kUniformLayout, 300, 2, kOpen, 52692.119032},
    {kUniformLayout, 300, 2, kOpenFromStart, 53133.772546},
    {kUniformLayout, 300, 2, kClosed, 53541.826972},
    {kUniformLayout, 300, 3, kOpen, 50939.735300},
    {kUniformLayout, 300, 3, kOpenFromStart, 51273.114231},
    {kUniformLayout, 300, 3, kClosed, 51678.343464},
    {kUniformLayout, 300, 4, kOpen, 51967.242590},
    {kUniformLayout, 300, 4, kOpenFromStart, 52186.618957},
    {kUniformLayout, 300, 4, kClosed, 52529.638449},
    {kUniformLayout, 300, 5, kOpen, 52591.388703},
    {kUniformLayout, 300, 5, kOpenFromStart, 53066.217174},
    {kUniformLayout, 300, 5, kClosed, 53407.776033},
    {kUniformLayout, 1000, 1, kOpen, 92962.876999},
    {kUniformLayout, 1000, 1, kOpenFromStart, 93280.023239},
    {kUniformLayout, 1000, 1, kClosed, 93406.315743},
    {kUniformLayout, 1000, 2, kOpen, 94483.706719},
    {kUniformLayout, 1000, 2, kOpenFromStart, 94688.589637},
    {kUniformLayout, 1000, 2, kClosed, 94965.811351},
    {kUniformLayout, 1000, 3, kOpen, 94760.255407},
    {kUniformLayout, 1000, 3, kOpenFromStart, 95087.762380},
    {kUniformLayout, 1000, 3, kClosed, 95255.848208},
    {kUniformLayout, 2000, 1, kOpen, 133500.302640},
    {kUniformLayout, 2000, 1, kOpenFromStart, 133828.046479},
    {kUniformLayout, 2000, 1, kClosed, 133772.597118},
    {kUniformLayout, 2000, 2, kOpen, 132514.778099},
    {kUniformLayout, 2000, 2, kOpenFromStart, 132627.147252},
    {kUniformLayout, 2000, 2, kClosed, 132739.932870},
    {kUniformLayout, 2000, 3, kOpen, 132721.887337},
    {kUniformLayout, 2000, 3, kOpenFromStart, 132905.748640},
    {kUniformLayout, 2000, 3, kClosed, 133187.199309},
    {kClusteredLayout, 100, 1, kOpen, 16379.819926},
    {kClusteredLayout, 100, 1, kOpenFromStart, 17614.131078},
    {kClusteredLayout, 100, 1, kClosed, 18756.981403},
    {kClusteredLayout, 100, 2, kOpen, 14026.571162},
    {kClusteredLayout, 100, 2, kOpenFromStart, 14580.310036},
    {kClusteredLayout, 100, 2, kClosed, 15236.567452},
    {kClusteredLayout, 100, 3, kOpen, 15898.467781},
    {kClusteredLayout, 100, 3, kOpenFromStart, 16964.446553},
    {kClusteredLayout, 100, 3, kClosed, 18536.229910},
    {kClusteredLayout, 100, 4, kOpen, 15733.443104},
    {kClusteredLayout, 100, 4, kOpenFromStart, 16198.336491},
    {kClusteredLayout, 100, 4, kClosed, 17703.888204},
    {kClusteredLayout, 100, 5, kOpen, 18423.873428},
    {kClusteredLayout, 100, 5, kOpenFromStart, 19745.867861},
    {kClusteredLayout, 100, 5, kClosed, 21011.257976},
    {kClusteredLayout, 200, 1, kOpen, 16961.079623},
    {kClusteredLayout, 200, 1, kOpenFromStart, 18234.047815},
    {kClusteredLayout, 200, 1, kClosed, 19939.590998},
    {kClusteredLayout, 200, 2, kOpen, 18591.486929},
    {kClusteredLayout, 200, 2, kOpenFromStart, 19107.284598},
    {kClusteredLayout, 200, 2, kClosed, 21372.678685},
    {kClusteredLayout, 200, 3, kOpen, 19894.392806},
    {kClusteredLayout, 200, 3, kOpenFromStart, 20237.959716},
    {kClusteredLayout, 200, 3, kClosed, 21602.295740},
    {kClusteredLayout, 200, 4, kOpen, 21564.809422},
    {kClusteredLayout, 200, 4, kOpenFromStart, 22608.373907},
    {kClusteredLayout, 200, 4, kClosed, 23713.305293},
    {kClusteredLayout, 200, 5, kOpen, 20477.793041},
    {kClusteredLayout, 200, 5, kOpenFromStart, 20993.476987},
    {kClusteredLayout, 200, 5, kClosed, 22299.173194},
    {kClusteredLayout, 300, 1, kOpen, 17595.733662},
    {kClusteredLayout, 300, 1, kOpenFromStart, 17780.828718},
    {kClusteredLayout, 300, 1, kClosed, 19197.638774},
    {kClusteredLayout, 300, 2, kOpen, 18614.693194},
    {kClusteredLayout, 300, 2, kOpenFromStart, 19524.950921},
    {kClusteredLayout, 300, 2, kClosed, 20230.505124},
    {kClusteredLayout, 300, 3, kOpen, 23564.635009},
    {kClusteredLayout, 300, 3, kOpenFromStart, 24582.424262},
    {kClusteredLayout, 300, 3, kClosed, 25321.422060},
    {kClusteredLayout, 300, 4, kOpen, 22642.677601},
    {kClusteredLayout, 300, 4, kOpenFromStart, 23152.924436},
    {kClusteredLayout, 300, 4, kClosed, 24029.288785},
    {kClusteredLayout, 300, 5, kOpen, 14810.370267},
    {kClusteredLayout, 300, 5, kOpenFromStart, 15595.509552},
    {kClusteredLayout, 300, 5, kClosed, 16844.564876},
    {kClusteredLayout, 1000, 1, kOpen, 41855.694544},
    {kClusteredLayout, 1000, 1, kOpenFromStart, 43298.546690},
    {kClusteredLayout, 1000, 1, kClosed, 42853.521187},
    {kClusteredLayout, 1000, 2, kOpen, 34939.341613},
    {kClusteredLayout, 1000, 2, kOpenFromStart, 36023.440181},
    {kClusteredLayout, 1000, 2, kClosed, 37015.190895},
    {kClusteredLayout, 1000, 3, kOpen, 27495.892272},
    {kClusteredLayout, 1000, 3, kOpenFromStart, 28507.585445},
    {kClusteredLayout, 1000, 3, kClosed, 29976.364743},
    {kClusteredLayout, 2000, 1, kOpen, 46121.112808},
    {kClusteredLayout, 2000, 1, kOpenFromStart, 46846.889727},
    {kClusteredLayout, 2000, 1, kClosed, 48079.950361},
    {kClusteredLayout, 2000, 2, kOpen, 41057.607072},
    {kClusteredLayout, 2000, 2, kOpenFromStart, 41248.198865},
    {kClusteredLayout, 2000, 2, kClosed, 42513.816394},
    {kClusteredLayout, 2000, 3, kOpen, 54336.801349},
    {kClusteredLayout, 2000, 3, kOpenFromStart, 54896.320079},
    {kClusteredLayout, 2000, 3, kClosed, 55650.630568},
};

}  // namespace

// Returns the best known length for one reference case by a plain scan of kBestKnown; for example
// (kUniformLayout, 100, 2, kClosed) gives 30527.716983. A case the table lacks gives 0.0, which
// callers can tell apart from a real entry because every stored length is well above zero.
double BestKnownLength(RouteLayout layout, int count, int draw, RouteForm form)
{
    // A linear search over all 126 rows on each call, with no index or cache, so a caller that
    // needs many lengths pays one full scan per lookup.
    for (const BestKnownRoute& route : kBestKnown) {
        // All four fields must match exactly: there is no nearest count or fallback draw, and a
        // form that differs means no match even if the other three agree.
        if (route.layout == layout && route.count == count && route.draw == draw &&
            route.form == form) {
            // The first matching row is returned; since each key occurs once, that is also the
            // only match.
            return route.length;
        }
    }
    // 0.0 stands for no entry, so a caller that divides by this value or compares a route against
    // it must check for it first.
    return 0.0;
}
