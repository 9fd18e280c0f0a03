// hm-package-tool list [--format text|csv|json] SAVEGAME
//
// Reads the savegame with the viewer's own reader and prints the packages
// still lying in it. A savegame that cannot be read is reported in the
// reader's words: "hm-package-tool: PATH: Error ! : MESSAGE".
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "savegame/load_savegame.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/package_output.h"

enum ListFormat { kFormatText, kFormatCsv, kFormatJson };

static void PrintText(const char* path, const PackageList* list)
{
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
    printf("{\"count\": %d, \"packages\": [", list->packageCount);
    for (int i = 0; i < list->packageCount; i++) {
        printf("%s\n  {", i == 0 ? "" : ",");
        PrintPackageJsonFields(&list->entries[i]);
        printf("}");
    }
    printf("%s]}\n", list->packageCount > 0 ? "\n" : "");
}

static void PrintListHelp(void)
{
    printf("usage: hm-package-tool list [--format text|csv|json] SAVEGAME\n"
           "\n"
           "Prints the packages still lying in a Hollowmarrane savegame (*.b).\n"
           "  --format text   a readable table with the count (default)\n"
           "  --format csv    a header line x,y,z and one line per package\n"
           "  --format json   an object with the count and the list\n");
}

int RunListCommand(int argc, char** argv)
{
    const char* formatName = "text";
    const CommandOption options[] = {{"--format", &formatName, NULL}};
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {"list", options, 1, operandNames, 1,
                                  "more than one savegame given", PrintListHelp};
    const char* path = NULL;
    int status = ParseCommandLine(&syntax, argc, argv, &path);
    if (status >= 0) {
        return status;
    }
    ListFormat format;
    if (strcmp(formatName, "text") == 0) {
        format = kFormatText;
    } else if (strcmp(formatName, "csv") == 0) {
        format = kFormatCsv;
    } else if (strcmp(formatName, "json") == 0) {
        format = kFormatJson;
    } else {
        return UsageError("list: unknown format '%s' (text, csv or json)", formatName);
    }
    PackageList list = {NULL, 0, 0};
    if (!ReadToolSavegame(path, &list)) {
        return 1;
    }
    switch (format) {
    case kFormatText:
        PrintText(path, &list);
        break;
    case kFormatCsv:
        PrintCsv(&list);
        break;
    case kFormatJson:
        PrintJson(&list);
        break;
    }
    free(list.entries);
    return FinishStandardOutput();
}
