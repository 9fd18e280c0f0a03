// hm-package-tool nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME
//
// Reads a savegame with the viewer's reader, quietly, and prints the N
// packages nearest to a point of the map with their distance and compass
// direction, nearest first: the same list, by the same function, as the
// viewer's information layer shows beside its pin.
#include <stdio.h>
#include <stdlib.h>

#include "savegame/nearest_packages.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

// A package at the point itself lies in no direction: "here".
static const char* DirectionName(const NearPackage* near)
{
    return near->distance == 0.0 ? "here" : CompassName(near->compass);
}

static void PrintText(const NearestCommandLine* request, const PackageList* list,
                      const NearPackage* nearby, int found)
{
    printf("%s: %d package%s nearest to %.2f,%.2f\n", request->path, found,
           found == 1 ? "" : "s", request->x, request->y);
    if (found == 0) {
        return;
    }
    printf("%6s  %12s  %12s  %10s  %12s  %s\n", "#", "x", "y", "z", "distance", "direction");
    for (int k = 0; k < found; k++) {
        const PackageEntry* e = &list->entries[nearby[k].index];
        printf("%6d  %12.2f  %12.2f  %10.2f  %12.2f  %s\n", k + 1, e->x, e->y, e->z,
               nearby[k].distance, DirectionName(&nearby[k]));
    }
}

static void PrintCsv(const PackageList* list, const NearPackage* nearby, int found)
{
    printf("rank,x,y,z,distance,direction\n");
    for (int k = 0; k < found; k++) {
        printf("%d,", k + 1);
        PrintPackageCsv(&list->entries[nearby[k].index]);
        printf(",%.9g,%s\n", nearby[k].distance, DirectionName(&nearby[k]));
    }
}

static void PrintJson(const NearestCommandLine* request, const PackageList* list,
                      const NearPackage* nearby, int found)
{
    printf("{\"from\": {\"x\": %.9g, \"y\": %.9g}, \"count\": %d, \"packages\": [", request->x,
           request->y, found);
    for (int k = 0; k < found; k++) {
        printf("%s\n  {\"rank\": %d, ", k == 0 ? "" : ",", k + 1);
        PrintPackageJsonFields(&list->entries[nearby[k].index]);
        printf(", \"distance\": %.9g, \"direction\": \"%s\"}", nearby[k].distance,
               DirectionName(&nearby[k]));
    }
    printf("%s]}\n", found > 0 ? "\n" : "");
}

int RunNearestCommand(int argc, char** argv)
{
    NearestCommandLine request;
    CommandLineFault fault;
    CommandLineResult read = ParseNearestCommandLine(argc, argv, &request, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintNearestHelp);
    }
    PackageList list = {NULL, 0, 0};
    if (!ReadToolSavegame(request.path, &list)) {
        return 1;
    }
    // Never more room than the savegame has packages, whatever -n says.
    int wanted = request.count < list.packageCount ? request.count : list.packageCount;
    NearPackage* nearby = (NearPackage*)malloc((size_t)(wanted > 0 ? wanted : 1) * sizeof *nearby);
    int status = 1;
    if (nearby == NULL) {
        fprintf(stderr, "hm-package-tool: not enough memory for %d packages\n", wanted);
    } else {
        int found = FindNearestPackages(&list, request.x, request.y, wanted, nearby);
        switch (request.format) {
        case kOutputText:
            PrintText(&request, &list, nearby, found);
            break;
        case kOutputCsv:
            PrintCsv(&list, nearby, found);
            break;
        case kOutputJson:
            PrintJson(&request, &list, nearby, found);
            break;
        }
        status = FinishStandardOutput();
    }
    free(nearby);
    free(list.entries);
    return status;
}
