// hm-package-tool diff [--format text|csv|json] OLD NEW
//
// Reads two savegames with the viewer's reader, quietly, and prints the
// packages that OLD has and NEW no longer has (collected) and those that NEW
// has and OLD had not (as after loading an older save), with their counts.
// A savegame that cannot be read is reported on standard error in the
// reader's words.
#include <stdio.h>
#include <stdlib.h>

#include "savegame/package_diff.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

// One side of the comparison: the packages only one savegame has.
struct DiffSide {
    const char* name;  // in CSV and JSON: the savegame the packages are in
    const PackageList* list;
    const int* indices;
    int count;
};

static void PrintTextSide(const DiffSide* side, const char* heading, const char* inPath,
                          const char* notInPath)
{
    printf("%d package%s %s (in %s, not in %s)\n", side->count, side->count == 1 ? "" : "s",
           heading, inPath, notInPath);
    if (side->count == 0) {
        return;
    }
    PrintPackageTableHeader();
    for (int i = 0; i < side->count; i++) {
        PrintPackageTableRow(i + 1, &side->list->entries[side->indices[i]]);
    }
}

static void PrintCsvSide(const DiffSide* side)
{
    for (int i = 0; i < side->count; i++) {
        printf("%s,", side->name);
        PrintPackageCsv(&side->list->entries[side->indices[i]]);
        printf("\n");
    }
}

static void PrintJsonSide(const DiffSide* side, int* printed)
{
    for (int i = 0; i < side->count; i++) {
        printf("%s\n  {\"side\": \"%s\", ", *printed == 0 ? "" : ",", side->name);
        PrintPackageJsonFields(&side->list->entries[side->indices[i]]);
        printf("}");
        (*printed)++;
    }
}

static void PrintDiff(OutputFormat format, const char* oldPath, const char* newPath,
                      const DiffSide* collected, const DiffSide* added)
{
    switch (format) {
    case kOutputText:
        PrintTextSide(collected, "collected", oldPath, newPath);
        PrintTextSide(added, "new", newPath, oldPath);
        break;
    case kOutputCsv:
        printf("side,x,y,z\n");
        PrintCsvSide(collected);
        PrintCsvSide(added);
        break;
    case kOutputJson: {
        printf("{\"collected\": %d, \"new\": %d, \"packages\": [", collected->count, added->count);
        int printed = 0;
        PrintJsonSide(collected, &printed);
        PrintJsonSide(added, &printed);
        printf("%s]}\n", printed > 0 ? "\n" : "");
        break;
    }
    }
}

int RunDiffCommand(int argc, char** argv)
{
    DiffCommandLine line;
    CommandLineFault fault;
    CommandLineResult read = ParseDiffCommandLine(argc, argv, &line, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintDiffHelp);
    }
    const char* const* paths = line.paths;

    // Both are read, so that one run tells about both when both are bad.
    PackageList older = {NULL, 0, 0};
    PackageList newer = {NULL, 0, 0};
    int olderRead = ReadToolSavegame(paths[0], &older);
    int newerRead = ReadToolSavegame(paths[1], &newer);
    PackageDiff diff = {NULL, 0, NULL, 0, NULL};
    int status = 1;
    if (olderRead && newerRead) {
        if (ComparePackages(&older, &newer, &diff)) {
            DiffSide collected = {"collected", &older, diff.collected, diff.collectedCount};
            DiffSide added = {"new", &newer, diff.added, diff.addedCount};
            PrintDiff(line.format, paths[0], paths[1], &collected, &added);
            status = FinishStandardOutput();
        } else {
            fprintf(stderr, "hm-package-tool: not enough memory to compare the savegames\n");
        }
    }
    FreePackageDiff(&diff);
    free(older.entries);
    free(newer.entries);
    return status;
}
