/*
 * Builds the two JSON bodies the server sends: the packages left together with the pickups of the
 * last change, and, for a point of the map, its nearest packages and an open route through the
 * list. Each package object takes its fields from FormatPackageJsonFields and is framed here with
 * braces, commas and two-space indents. An array closes on a line of its own only when it has
 * entries, so an empty one reads "[]". NearJson walks the indices that FindNearestPackages and
 * PlanPackageRoute fill in and sums the route's legs as it writes them.
 */
#include "tools/package_tool/serve_json.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "route/route.h"
#include "savegame/nearest_packages.h"
#include "savegame/package_route.h"
#include "tools/package_tool/package_output.h"

// Each entry goes on its own line with a comma before every entry but the first. An empty list
// gives just "[]".
static void AppendPackageArray(std::string* json, const PackageList* list)
{
    *json += "[";
    for (int i = 0; i < list->packageCount; i++) {
        char fields[96];
        // Only the fields are formatted there; the braces around them are added here.
        FormatPackageJsonFields(&list->entries[i], fields, sizeof fields);
        *json += i == 0 ? "\n  {" : ",\n  {";
        *json += fields;
        *json += "}";
    }
    *json += list->packageCount > 0 ? "\n]" : "]";
}

std::string ServedPackagesJson(const PackageList* packages, const PackageList* collected,
                               int added, unsigned change)
{
    char text[96];
    snprintf(text, sizeof text, "{\"count\": %d, \"packages\": ", packages->packageCount);
    std::string json = text;
    // Reserves about 64 bytes for each package of both lists, so that appending seldom grows the
    // string.
    json.reserve(64 + 64 * (size_t)(packages->packageCount + collected->packageCount));
    AppendPackageArray(&json, packages);
    json += ", \"collected\": ";
    AppendPackageArray(&json, collected);
    snprintf(text, sizeof text, ", \"new\": %d, \"change\": %u}\n", added, change);
    json += text;
    return json;
}

// As the route command prints them: legs rounded to hundredths, totals the
// sums of the rounded legs.
static double RoundToHundredths(double value)
{
    // Adds 0.5 before flooring, so halves round up. For example, 3.14159 becomes 314.659, which
    // floors to 314 and gives 3.14.
    return floor(value * 100.0 + 0.5) / 100.0;
}

std::string NearJson(const PackageList* packages, float x, float y)
{
    int total = packages->packageCount;
    std::vector<NearPackage> nearby((size_t)kServedNearestCount);
    // Holds at least one slot, so data() points at storage even when the list is empty.
    std::vector<int> order((size_t)(total > 0 ? total : 1));
    int found = FindNearestPackages(packages, x, y, kServedNearestCount, nearby.data());
    PackageRouteRequest request = {1, x, y, 0, NULL};
    int stops = 0;
    // On failure the body is an empty string, which the server answers with a 503.
    if (!PlanPackageRoute(packages, &request, order.data(), &stops)) {
        return std::string();
    }
    char text[256];
    snprintf(text, sizeof text, "{\"from\": {\"x\": %.9g, \"y\": %.9g}, \"nearest\": [", x, y);
    std::string json = text;
    for (int k = 0; k < found; k++) {
        char fields[96];
        FormatPackageJsonFields(&packages->entries[nearby[k].index], fields, sizeof fields);
        snprintf(text, sizeof text,
                 "%s\n  {\"rank\": %d, %s, \"distance\": %.9g, \"direction\": \"%s\"}",
                 k == 0 ? "" : ",", k + 1, fields, nearby[k].distance,
                 CompassName(nearby[k].compass));
        json += text;
    }
    json += found > 0 ? "\n]" : "]";
    // The stops are written to a string of their own because the route's total comes before them
    // in the output, and the total is known only once every leg is summed.
    std::string rows;
    RoutePoint previous = {x, y};
    double sum = 0.0;
    for (int i = 0; i < stops; i++) {
        const PackageEntry* entry = &packages->entries[order[(size_t)i]];
        RoutePoint here = {entry->x, entry->y};
        // Legs of 1.234 and 2.345 become 1.23 and 2.35, so the running total reads 3.58 and
        // matches the sum of the printed legs.
        double leg = RoundToHundredths(RouteDistance(previous, here));
        sum += leg;
        char fields[96];
        FormatPackageJsonFields(entry, fields, sizeof fields);
        snprintf(text, sizeof text, "%s\n  {\"step\": %d, %s, \"leg\": %.2f, \"total\": %.2f}",
                 i == 0 ? "" : ",", i + 1, fields, leg, sum);
        rows += text;
        previous = here;
    }
    snprintf(text, sizeof text, ", \"route\": {\"total\": %.2f, \"stops\": [", sum);
    json += text;
    json += rows;
    json += stops > 0 ? "\n]}}\n" : "]}}\n";
    return json;
}
