// list's command line and help.
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

// Printed on standard output when the command line asks for help.
void PrintListHelp(void)
{
    printf("usage: hm-package-tool list [--format text|csv|json] SAVEGAME\n"
           "\n"
           "Prints the packages still lying in a Hollowmarrane savegame (*.b).\n"
           "  --format text   a readable table with the count (default)\n"
           "  --format csv    a header line x,y,z and one line per package\n"
           "  --format json   an object with the count and the list\n");
}

CommandLineResult ParseListCommandLine(int argc, char** argv, ListCommandLine* line,
                                       CommandLineFault* fault)
{
    // Stays "text" unless --format is given, so the default passes the same check.
    const char* formatName = "text";
    const CommandOption options[] = {{"--format", &formatName, NULL}};
    // One operand: it lands in line->path, and a second is refused with the message below.
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {"list", options, 1, operandNames, 1,
                                  "more than one savegame given"};
    // Cleared first, so fields the parser does not set are zero.
    memset(line, 0, sizeof *line);
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->path, fault);
    if (!CommandLineValuesChecked(read, fault)) {
        return read;
    }
    // An unknown name becomes a usage error naming it and the three accepted formats.
    if (!ParseOutputFormat(formatName, &line->format)) {
        return WrongOptionValue(read, fault, "--format", "format", formatName,
                                "list: unknown format '%s' (text, csv or json)");
    }
    return read;
}
