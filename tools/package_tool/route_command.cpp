// hm-package-tool route [--from X,Y] [--closed] [--format text|csv|json] SAVEGAME
//
// Reads a savegame with the viewer's reader, quietly, plans a short route
// through its packages with the route planner and prints it stop by stop:
// the package, the leg that leads to it and the running total. With
// --closed a last row, "back", is the leg to where the route began.
//
// Legs are rounded to hundredths as printed, and each total is the sum of
// the rounded legs, so that the printed columns add up.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "route/route.h"
#include "savegame/package_route.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

enum RouteFormat { kRouteText, kRouteCsv, kRouteJson };

// What the command line asks for, checked.
struct RouteOptions {
    RouteFormat format;
    int hasFrom;
    RoutePoint from;
    int closed;
    const char* path;
};

// Everything the command holds, released on one path.
struct RouteWork {
    PackageList list;
    int* order;  // indices into the list of the packages on the route, in order
};

static void ReleaseRouteWork(RouteWork* work)
{
    free(work->list.entries);
    free(work->order);
}

// Where the route's i-th stop lies on the map.
static RoutePoint StopPoint(const RouteWork* work, int i)
{
    const PackageEntry* entry = &work->list.entries[work->order[i]];
    return RoutePoint{entry->x, entry->y};
}

// One printed row: a package (step from 1), or the way back (step 0).
struct RouteRow {
    int step;
    const PackageEntry* package;  // NULL for the way back
    RoutePoint at;
    double leg;
    double total;
};

static double RoundToHundredths(double value)
{
    return floor(value * 100.0 + 0.5) / 100.0;
}

static void PrintTextRow(const RouteRow* row)
{
    if (row->package != NULL) {
        printf("%6d  %12.2f  %12.2f  %10.2f  %10.2f  %12.2f\n", row->step, row->package->x,
               row->package->y, row->package->z, row->leg, row->total);
    } else {
        printf("%6s  %12.2f  %12.2f  %10s  %10.2f  %12.2f\n", "back", row->at.x, row->at.y, "",
               row->leg, row->total);
    }
}

static void PrintCsvRow(const RouteRow* row)
{
    if (row->package != NULL) {
        printf("%d,", row->step);
        PrintPackageCsv(row->package);
    } else {
        printf("back,%.9g,%.9g,", row->at.x, row->at.y);
    }
    printf(",%.2f,%.2f\n", row->leg, row->total);
}

static void PrintJsonRow(const RouteRow* row)
{
    if (row->package != NULL) {
        printf("%s\n  {\"step\": %d, ", row->step == 1 ? "" : ",", row->step);
        PrintPackageJsonFields(row->package);
    } else {
        printf("\n], \"return\": {\"x\": %.9g, \"y\": %.9g", row->at.x, row->at.y);
    }
    printf(", \"leg\": %.2f, \"total\": %.2f}", row->leg, row->total);
}

static void PrintRow(RouteFormat format, const RouteRow* row)
{
    switch (format) {
    case kRouteText:
        PrintTextRow(row);
        break;
    case kRouteCsv:
        PrintCsvRow(row);
        break;
    case kRouteJson:
        PrintJsonRow(row);
        break;
    }
}

// The route's total: the sum of the rounded legs, as the rows will show it.
static double RouteTotal(const RouteOptions* options, const RouteWork* work, int count)
{
    double total = 0.0;
    for (int i = 0; i < count; i++) {
        RoutePoint here = StopPoint(work, i);
        if (i > 0) {
            total += RoundToHundredths(RouteDistance(StopPoint(work, i - 1), here));
        } else if (options->hasFrom) {
            total += RoundToHundredths(RouteDistance(options->from, here));
        }
    }
    if (options->closed && count > 0) {
        RoutePoint home = options->hasFrom ? options->from : StopPoint(work, 0);
        total += RoundToHundredths(RouteDistance(StopPoint(work, count - 1), home));
    }
    return total;
}

static void PrintRoute(const RouteOptions* options, const RouteWork* work, int count)
{
    if (options->format == kRouteText) {
        printf("%s: %d package%s, %s route", options->path, count, count == 1 ? "" : "s",
               options->closed ? "closed" : "open");
        if (options->hasFrom) {
            printf(" from %.2f,%.2f", options->from.x, options->from.y);
        }
        printf("\n%6s  %12s  %12s  %10s  %10s  %12s\n", "#", "x", "y", "z", "leg", "total");
    } else if (options->format == kRouteCsv) {
        printf("step,x,y,z,leg,total\n");
    } else {
        printf("{\"total\": %.2f, \"stops\": [", RouteTotal(options, work, count));
    }
    RouteRow row = {0, NULL, {0.0f, 0.0f}, 0.0, 0.0};
    RoutePoint previous = options->from;
    for (int i = 0; i < count; i++) {
        row.step = i + 1;
        row.package = &work->list.entries[work->order[i]];
        row.at = StopPoint(work, i);
        row.leg =
            (i > 0 || options->hasFrom) ? RoundToHundredths(RouteDistance(previous, row.at)) : 0.0;
        row.total += row.leg;
        PrintRow(options->format, &row);
        previous = row.at;
    }
    int back = options->closed && count > 0;
    if (back) {
        row.step = 0;
        row.package = NULL;
        row.at = options->hasFrom ? options->from : StopPoint(work, 0);
        row.leg = RoundToHundredths(RouteDistance(previous, row.at));
        row.total += row.leg;
        PrintRow(options->format, &row);
    }
    if (options->format == kRouteText) {
        printf("total %.2f\n", row.total);
    } else if (options->format == kRouteJson) {
        printf("%s}\n", back ? "" : count > 0 ? "\n]" : "]");
    }
}

static void PrintRouteHelp(void)
{
    printf("usage: hm-package-tool route [--from X,Y] [--closed] [--format text|csv|json]\n"
           "                             SAVEGAME\n"
           "\n"
           "Prints a short route through the packages still lying in a Hollowmarrane\n"
           "savegame (*.b), one stop per line: the step, the package's x, y and z, the\n"
           "length of the leg to it and the running total. Legs are straight lines over\n"
           "the map's x and y: the tool knows nothing of water, walls or height.\n"
           "  --from X,Y      start at this point (your position), such as 120.5,-300;\n"
           "                  without it the route starts at the package that makes it\n"
           "                  shortest\n"
           "  --closed        come back to where the route began: a last row, back,\n"
           "                  is the leg home\n"
           "  --format text   a readable table and the total length (default)\n"
           "  --format csv    a header line step,x,y,z,leg,total and one line per stop;\n"
           "                  x, y and z with nine significant digits, leg and total\n"
           "                  with two decimals\n"
           "  --format json   an object with the total and the stops, and with\n"
           "                  --closed the return\n"
           "Lengths are in world units, rounded to hundredths; each total is the sum\n"
           "of the legs printed up to it. A package whose x or y is not a finite\n"
           "number has no place on a route: it is left out, and standard error says\n"
           "how many were.\n");
}

// Reads the command line into *options; returns -1 to go on, else the
// exit status.
static int ParseRouteOptions(int argc, char** argv, RouteOptions* options)
{
    const char* formatName = "text";
    const char* from = NULL;
    memset(options, 0, sizeof *options);
    const CommandOption commandOptions[] = {
        {"--from", &from, NULL},
        {"--closed", NULL, &options->closed},
        {"--format", &formatName, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {
        "route",       commandOptions, 3, operandNames, 1, "more than one savegame given",
        PrintRouteHelp};
    int status = ParseCommandLine(&syntax, argc, argv, &options->path);
    if (status >= 0) {
        return status;
    }
    if (strcmp(formatName, "text") == 0) {
        options->format = kRouteText;
    } else if (strcmp(formatName, "csv") == 0) {
        options->format = kRouteCsv;
    } else if (strcmp(formatName, "json") == 0) {
        options->format = kRouteJson;
    } else {
        return UsageError("route: unknown format '%s' (text, csv or json)", formatName);
    }
    if (from != NULL) {
        if (!ParsePointValue(from, &options->from.x, &options->from.y)) {
            return UsageError("route: --from '%s' is not X,Y with two finite numbers, such as "
                              "120.5,-300",
                              from);
        }
        options->hasFrom = 1;
    }
    return -1;
}

static int PlanAndPrint(const RouteOptions* options, RouteWork* work)
{
    if (!ReadToolSavegame(options->path, &work->list)) {
        return 1;
    }
    int total = work->list.packageCount;
    work->order = (int*)malloc((size_t)(total > 0 ? total : 1) * sizeof(int));
    PackageRouteRequest request = {options->hasFrom, options->from.x, options->from.y,
                                   options->closed, NULL};
    int count = 0;
    int planned = work->order != NULL
                      ? PlanPackageRoute(&work->list, &request, work->order, &count)
                      : 0;
    if (!planned) {
        // The start was checked when the command line was read, so only
        // memory can be short.
        fprintf(stderr, "hm-package-tool: not enough memory to plan the route\n");
        return 1;
    }
    if (planned == kPackageRouteTimeLimited) {
        fprintf(stderr,
                "hm-package-tool: the route search met its time limit before its budget; "
                "another run may give another route\n");
    }
    int leftOut = total - count;
    if (leftOut > 0) {
        fprintf(stderr,
                "hm-package-tool: %s: %d package%s left out of the route: x or y is not a "
                "finite number\n",
                options->path, leftOut, leftOut == 1 ? "" : "s");
    }
    PrintRoute(options, work, count);
    return FinishStandardOutput();
}

int RunRouteCommand(int argc, char** argv)
{
    RouteOptions options;
    int status = ParseRouteOptions(argc, argv, &options);
    if (status >= 0) {
        return status;
    }
    RouteWork work;
    memset(&work, 0, sizeof work);
    status = PlanAndPrint(&options, &work);
    ReleaseRouteWork(&work);
    return status;
}
