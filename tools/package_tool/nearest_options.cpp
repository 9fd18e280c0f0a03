// nearest's command line and help.
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

static const int kDefaultCount = 5;
static const int kMaxCount = 1000000;

// A whole number of digits only, from 1 to kMaxCount.
static int ParseCount(const char* text, int* count)
{
    size_t length = strlen(text);
    // At most seven digits keep the value below 10000000, so the running total cannot overflow an
    // int. "1000001" still has seven digits and is refused by the range check below.
    if (length == 0 || length > 7) {
        return 0;
    }
    int value = 0;
    for (size_t i = 0; i < length; i++) {
        // Signs, spaces and decimal points are refused, so "+5", " 5" and "5.0" all fail.
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        value = value * 10 + (text[i] - '0');
    }
    // Rejects "0" and "0000000" as well as anything above kMaxCount.
    if (value < 1 || value > kMaxCount) {
        return 0;
    }
    *count = value;
    return 1;
}

void PrintNearestHelp(void)
{
    printf("usage: hm-package-tool nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME\n"
           "\n"
           "Prints the packages of a Hollowmarrane savegame (*.b) nearest to a point of\n"
           "the map, nearest first, with their distance (in the map's plane; the height\n"
           "does not count) and the compass direction from the point (N is up on the map);\n"
           "a package at the point itself is \"here\". Packages at the same distance keep\n"
           "their order in the savegame.\n"
           "  --from X,Y      the point in world units (default 0,0: the map's centre)\n"
           "  -n N            how many packages, from 1 to 1000000 (default 5)\n"
           "  --format text   a readable table with the point and the count (default)\n"
           "  --format csv    a header line rank,x,y,z,distance,direction and one line\n"
           "                  per package\n"
           "  --format json   an object with the point, the count and the list\n");
}

CommandLineResult ParseNearestCommandLine(int argc, char** argv, NearestCommandLine* line,
                                          CommandLineFault* fault)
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
                                  operandNames, 1, "more than one savegame given"};
    // Zeroing gives the point 0,0 that an absent --from keeps.
    memset(line, 0, sizeof *line);
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->path, fault);
    // Option values are checked only when CommandLineValuesChecked allows it; otherwise the
    // parser's result is returned unchanged.
    if (!CommandLineValuesChecked(read, fault)) {
        return read;
    }
    if (from != NULL && !ParsePointValue(from, &line->x, &line->y)) {
        return WrongOptionValue(read, fault, "--from", "point X,Y", from,
                                "nearest: point '%s' is not X,Y with two finite numbers");
    }
    // The default is stored before parsing, and ParseCount writes the count only on success.
    line->count = kDefaultCount;
    if (count != NULL && !ParseCount(count, &line->count)) {
        return WrongOptionValue(read, fault, "-n", "number", count,
                                "nearest: count '%s' is not a whole number from 1 to 1000000");
    }
    if (!ParseOutputFormat(formatName, &line->format)) {
        return WrongOptionValue(read, fault, "--format", "format", formatName,
                                "nearest: unknown format '%s' (text, csv or json)");
    }
    // The parser's own result is passed on rather than a fixed kCommandLineRun.
    return read;
}
