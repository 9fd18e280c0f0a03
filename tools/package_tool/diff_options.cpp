// diff's command line and help.
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

// Printed on standard output when the command line asks for help; FinishCommandLine then ends the
// run with status 0.
void PrintDiffHelp(void)
{
    printf("usage: hm-package-tool diff [--format text|csv|json] OLD NEW\n"
           "\n"
           "Compares the packages of two Hollowmarrane savegames (*.b): those OLD has\n"
           "and NEW no longer has (collected), and those NEW has and OLD had not (new,\n"
           "as after loading an older save). Packages are the same when their positions\n"
           "are exactly equal.\n"
           "  --format text   readable tables with the counts (default)\n"
           "  --format csv    a header line side,x,y,z and one line per package;\n"
           "                  side is collected or new\n"
           "  --format json   an object with both counts and the list, each package\n"
           "                  with its side\n");
}

CommandLineResult ParseDiffCommandLine(int argc, char** argv, DiffCommandLine* line,
                                       CommandLineFault* fault)
{
    // Stays "text" when no --format is given, so the default goes through the same name check as a
    // given one.
    const char* formatName = "text";
    const CommandOption options[] = {{"--format", &formatName, NULL}};
    // Two operands, in order: the parser's first fills paths[0], which RunDiffCommand reads as the
    // older savegame.
    const char* const operandNames[] = {"old savegame", "new savegame"};
    const CommandSyntax syntax = {"diff", options, 1, operandNames, 2,
                                  "more than two savegames given"};
    // Zeroed first, so any field the parser leaves unset is zero rather than whatever was on the
    // stack.
    memset(line, 0, sizeof *line);
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, line->paths, fault);
    // When this says no, the parser's own result goes back unchanged and the format name is never
    // checked.
    if (!CommandLineValuesChecked(read, fault)) {
        return read;
    }
    // An unknown name such as "xml" becomes the usage error "diff: unknown format 'xml' (text, csv
    // or json)".
    if (!ParseOutputFormat(formatName, &line->format)) {
        return WrongOptionValue(read, fault, "--format", "format", formatName,
                                "diff: unknown format '%s' (text, csv or json)");
    }
    return read;
}
