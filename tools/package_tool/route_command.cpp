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
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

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

static void PrintRow(OutputFormat format, const RouteRow* row)
{
    switch (format) {
    case kOutputText:
        PrintTextRow(row);
        break;
    case kOutputCsv:
        PrintCsvRow(row);
        break;
    case kOutputJson:
        PrintJsonRow(row);
        break;
    }
}

// The route's total: the sum of the rounded legs, as the rows will show it.
static double RouteTotal(const RouteCommandLine* options, const RouteWork* work, int count)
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

static void PrintRoute(const RouteCommandLine* options, const RouteWork* work, int count)
{
    if (options->format == kOutputText) {
        printf("%s: %d package%s, %s route", options->path, count, count == 1 ? "" : "s",
               options->closed ? "closed" : "open");
        if (options->hasFrom) {
            printf(" from %.2f,%.2f", options->from.x, options->from.y);
        }
        printf("\n%6s  %12s  %12s  %10s  %10s  %12s\n", "#", "x", "y", "z", "leg", "total");
    } else if (options->format == kOutputCsv) {
        printf("step,x,y,z,leg,total\n");
    } else {
        // The start and the count as nearest gives them, then the route.
        printf("{");
        if (options->hasFrom) {
            printf("\"from\": {\"x\": %.9g, \"y\": %.9g}, ", options->from.x, options->from.y);
        }
        printf("\"count\": %d, \"total\": %.2f, \"stops\": [", count,
               RouteTotal(options, work, count));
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
    if (options->format == kOutputText) {
        printf("total %.2f\n", row.total);
    } else if (options->format == kOutputJson) {
        printf("%s}\n", back ? "" : count > 0 ? "\n]" : "]");
    }
}

static int PlanAndPrint(const RouteCommandLine* options, RouteWork* work)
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
    RouteCommandLine options;
    CommandLineFault fault;
    CommandLineResult read = ParseRouteCommandLine(argc, argv, &options, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintRouteHelp);
    }
    RouteWork work;
    memset(&work, 0, sizeof work);
    int status = PlanAndPrint(&options, &work);
    ReleaseRouteWork(&work);
    return status;
}
