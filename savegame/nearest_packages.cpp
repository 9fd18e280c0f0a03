// The nearest list is a bounded max-heap in out[] itself: the packages are
// walked once in list order, and a package enters only when it comes before
// the farthest one kept, by distance and then by index. That order is the
// stable one (equal distances keep list order), and a walk costs
// O(count log wanted) however many are wanted; with the heap full, most
// packages cost one comparison. The kept ones are sorted at the end.
#include "savegame/nearest_packages.h"

#include <math.h>

#include <algorithm>

static const char* const kCompassNames[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

static const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Nearer, or as near and earlier in the list.
static bool ComesBefore(const NearPackage& a, const NearPackage& b)
{
    return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
}

int FindNearestPackages(const PackageList* list, float x, float y, int wanted, NearPackage* out)
{
    if (wanted < 1 || !isfinite(x) || !isfinite(y)) {
        return 0;
    }
    int kept = 0;
    for (int i = 0; i < list->packageCount; i++) {
        const PackageEntry* e = &list->entries[i];
        if (!isfinite(e->x) || !isfinite(e->y)) {
            continue;
        }
        double dx = (double)e->x - (double)x;
        double dy = (double)e->y - (double)y;
        NearPackage entry = {i, sqrt(dx * dx + dy * dy), 0};
        if (kept < wanted) {
            out[kept++] = entry;
            std::push_heap(out, out + kept, ComesBefore);
        } else if (ComesBefore(entry, out[0])) {
            std::pop_heap(out, out + kept, ComesBefore);
            out[kept - 1] = entry;
            std::push_heap(out, out + kept, ComesBefore);
        }
    }
    std::sort_heap(out, out + kept, ComesBefore);
    // Only the packages kept need a direction.
    for (int k = 0; k < kept; k++) {
        const PackageEntry* e = &list->entries[out[k].index];
        out[k].compass = CompassPoint(e->x - x, e->y - y);
    }
    return kept;
}

int CompassPoint(float dx, float dy)
{
    // atan2(-0, -0) is -180 degrees, which would be S; no angle is N.
    if ((dx == 0.0f && dy == 0.0f) || isnan(dx) || isnan(dy)) {
        return kCompassN;
    }
    // Bearing: from +y towards +x, so atan2 takes x where it usually takes y.
    return CompassPointOfBearing(atan2((double)dx, (double)dy) * kDegreesPerRadian);
}

int CompassPointOfBearing(double bearing)
{
    if (!isfinite(bearing)) {
        return kCompassN;
    }
    // fmod is exact, and so is every boundary below; a turn is counted
    // against the boundaries of its own sign, because adding 360 to a
    // negative turn could round it onto a boundary.
    double turn = fmod(bearing, 360.0);
    double first = turn < 0.0 ? 22.5 - 360.0 : 22.5;
    int passed = 0;
    while (passed < 8 && turn >= first + 45.0 * passed) {
        passed++;
    }
    // A bearing on a boundary has passed it: the sector clockwise from it.
    return passed % 8;
}

const char* CompassName(int point)
{
    if (point < 0 || point >= 8) {
        return "?";
    }
    return kCompassNames[point];
}
