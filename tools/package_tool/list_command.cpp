// hm-package-tool list [--format text|csv|json] SAVEGAME
//
// Reads the savegame with the viewer's own reader and prints the packages
// still lying in it. A savegame that cannot be read is reported in the
// reader's words: "hm-package-tool: PATH: Error ! : MESSAGE".
#include <stdio.h>
#include <stdlib.h>

#include "savegame/load_savegame.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

// The heading always prints; the table only when there is a package, with rows numbered from 1.
static void PrintText(const char* path, const PackageList* list)
{
    // One package reads "1 package left", three read "3 packages left".
    printf("%s: %d package%s left\n", path, list->packageCount,
           list->packageCount == 1 ? "" : "s");
    if (list->packageCount == 0) {
        return;
    }
    PrintPackageTableHeader();
    for (int i = 0; i < list->packageCount; i++) {
        PrintPackageTableRow(i + 1, &list->entries[i]);
    }
}

// The header line prints even for an empty list, so a reader always gets x,y,z.
static void PrintCsv(const PackageList* list)
{
    printf("x,y,z\n");
    for (int i = 0; i < list->packageCount; i++) {
        PrintPackageCsv(&list->entries[i]);
        printf("\n");
    }
}

static void PrintJson(const PackageList* list)
{
    // Each entry after the first is preceded by a comma, and each sits on its own indented line.
    printf("{\"count\": %d, \"packages\": [", list->packageCount);
    for (int i = 0; i < list->packageCount; i++) {
        printf("%s\n  {", i == 0 ? "" : ",");
        PrintPackageJsonFields(&list->entries[i]);
        printf("}");
    }
    // The closing newline only follows entries: an empty list prints {"count": 0, "packages": []}.
    printf("%s]}\n", list->packageCount > 0 ? "\n" : "");
}

int RunListCommand(int argc, char** argv)
{
    ListCommandLine line;
    CommandLineFault fault;
    CommandLineResult read = ParseListCommandLine(argc, argv, &line, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintListHelp);
    }
    const char* path = line.path;
    PackageList list = {NULL, 0, 0};
    // ReadToolSavegame has already said why on standard error, so nothing more is printed here.
    if (!ReadToolSavegame(path, &list)) {
        return 1;
    }
    switch (line.format) {
    case kOutputText:
        PrintText(path, &list);
        break;
    case kOutputCsv:
        PrintCsv(&list);
        break;
    case kOutputJson:
        PrintJson(&list);
        break;
    }
    // The entries are freed before the flush; the exit status is the flush's, 1 when standard
    // output could not take what was printed.
    free(list.entries);
    return FinishStandardOutput();
}
