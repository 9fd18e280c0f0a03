// hm-package-tool nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME
//
// Reads a savegame with the viewer's reader, quietly, and prints the N
// packages nearest to a point of the map with their distance and compass
// direction, nearest first: the same list, by the same function, as the
// viewer's information layer shows beside its pin.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "savegame/nearest_packages.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

enum NearestFormat { kNearestText, kNearestCsv, kNearestJson };

static const int kDefaultCount = 5;
static const int kMaxCount = 1000000;

// What the command line asks for, checked.
struct NearestRequest {
    float x;
    float y;
    int count;
    NearestFormat format;
    const char* path;
};

// A finite float that is all of text.
static int ParseCoordinate(const char* text, float* value)
{
    char* end = NULL;
    *value = strtof(text, &end);
    return end != text && *end == '\0' && isfinite(*value);
}

static int ParsePoint(const char* text, float* x, float* y)
{
    const char* comma = strchr(text, ',');
    if (comma == NULL || (size_t)(comma - text) >= 64) {
        return 0;
    }
    char first[64];
    memcpy(first, text, (size_t)(comma - text));
    first[comma - text] = '\0';
    return ParseCoordinate(first, x) && ParseCoordinate(comma + 1, y);
}

// A whole number of digits only, from 1 to kMaxCount.
static int ParseCount(const char* text, int* count)
{
    size_t length = strlen(text);
    if (length == 0 || length > 7) {
        return 0;
    }
    int value = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        value = value * 10 + (text[i] - '0');
    }
    if (value < 1 || value > kMaxCount) {
        return 0;
    }
    *count = value;
    return 1;
}

static void PrintNearestHelp(void)
{
    printf("usage: hm-package-tool nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME\n"
           "\n"
           "Prints the packages of a Hollowmarrane savegame (*.b) nearest to a point of\n"
           "the map, nearest first, with their distance (in the map's plane; the height\n"
           "does not count) and the compass direction from the point (N is up on the map).\n"
           "Packages at the same distance keep their order in the savegame.\n"
           "  --from X,Y      the point in world units (default 0,0: the map's centre)\n"
           "  -n N            how many packages, from 1 to 1000000 (default 5)\n"
           "  --format text   a readable table with the point and the count (default)\n"
           "  --format csv    a header line rank,x,y,z,distance,direction and one line\n"
           "                  per package\n"
           "  --format json   an object with the point, the count and the list\n");
}

// Reads the command line into *request; returns -1 to go on, else the exit
// status.
static int ParseNearestRequest(int argc, char** argv, NearestRequest* request)
{
    const char* from = NULL;
    const char* count = NULL;
    const char* formatName = "text";
    const CommandOption options[] = {
        {"--from", &from, NULL},
        {"-n", &count, NULL},
        {"--format", &formatName, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {"nearest", options, (int)(sizeof options / sizeof options[0]),
                                  operandNames, 1, "more than one savegame given",
                                  PrintNearestHelp};
    memset(request, 0, sizeof *request);
    int status = ParseCommandLine(&syntax, argc, argv, &request->path);
    if (status >= 0) {
        return status;
    }
    if (from != NULL && !ParsePoint(from, &request->x, &request->y)) {
        return UsageError("nearest: point '%s' is not X,Y with two finite numbers", from);
    }
    request->count = kDefaultCount;
    if (count != NULL && !ParseCount(count, &request->count)) {
        return UsageError("nearest: count '%s' is not a whole number from 1 to 1000000", count);
    }
    if (strcmp(formatName, "text") == 0) {
        request->format = kNearestText;
    } else if (strcmp(formatName, "csv") == 0) {
        request->format = kNearestCsv;
    } else if (strcmp(formatName, "json") == 0) {
        request->format = kNearestJson;
    } else {
        return UsageError("nearest: unknown format '%s' (text, csv or json)", formatName);
    }
    return -1;
}

static void PrintText(const NearestRequest* request, const PackageList* list,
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
               nearby[k].distance, CompassName(nearby[k].compass));
    }
}

static void PrintCsv(const PackageList* list, const NearPackage* nearby, int found)
{
    printf("rank,x,y,z,distance,direction\n");
    for (int k = 0; k < found; k++) {
        printf("%d,", k + 1);
        PrintPackageCsv(&list->entries[nearby[k].index]);
        printf(",%.9g,%s\n", nearby[k].distance, CompassName(nearby[k].compass));
    }
}

static void PrintJson(const NearestRequest* request, const PackageList* list,
                      const NearPackage* nearby, int found)
{
    printf("{\"from\": {\"x\": %.9g, \"y\": %.9g}, \"count\": %d, \"packages\": [", request->x,
           request->y, found);
    for (int k = 0; k < found; k++) {
        printf("%s\n  {\"rank\": %d, ", k == 0 ? "" : ",", k + 1);
        PrintPackageJsonFields(&list->entries[nearby[k].index]);
        printf(", \"distance\": %.9g, \"direction\": \"%s\"}", nearby[k].distance,
               CompassName(nearby[k].compass));
    }
    printf("%s]}\n", found > 0 ? "\n" : "");
}

int RunNearestCommand(int argc, char** argv)
{
    NearestRequest request;
    int status = ParseNearestRequest(argc, argv, &request);
    if (status >= 0) {
        return status;
    }
    PackageList list = {NULL, 0, 0};
    if (!ReadToolSavegame(request.path, &list)) {
        return 1;
    }
    // Never more room than the savegame has packages, whatever -n says.
    int wanted = request.count < list.packageCount ? request.count : list.packageCount;
    NearPackage* nearby = (NearPackage*)malloc((size_t)(wanted > 0 ? wanted : 1) * sizeof *nearby);
    status = 1;
    if (nearby == NULL) {
        fprintf(stderr, "hm-package-tool: not enough memory for %d packages\n", wanted);
    } else {
        int found = FindNearestPackages(&list, request.x, request.y, wanted, nearby);
        switch (request.format) {
        case kNearestText:
            PrintText(&request, &list, nearby, found);
            break;
        case kNearestCsv:
            PrintCsv(&list, nearby, found);
            break;
        case kNearestJson:
            PrintJson(&request, &list, nearby, found);
            break;
        }
        status = FinishStandardOutput();
    }
    free(nearby);
    free(list.entries);
    return status;
}
