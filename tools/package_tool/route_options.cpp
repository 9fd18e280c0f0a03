// route's command line and help.
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

void PrintRouteHelp(void)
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
           "  --format json   an object with the start (with --from), the count of\n"
           "                  stops, the total and the stops, and with --closed the\n"
           "                  return\n"
           "Lengths are in world units, rounded to hundredths; each total is the sum\n"
           "of the legs printed up to it. A package whose x or y is not a finite\n"
           "number has no place on a route: it is left out, and standard error says\n"
           "how many were.\n");
}

CommandLineResult ParseRouteCommandLine(int argc, char** argv, RouteCommandLine* line,
                                        CommandLineFault* fault)
{
    // The default is the word "text", passed through the same ParseOutputFormat as a given value,
    // so the default and --format text take one path.
    const char* formatName = "text";
    const char* from = NULL;
    // Zeroing line leaves closed and hasFrom at 0, and from at 0,0, when their options are absent.
    memset(line, 0, sizeof *line);
    const CommandOption options[] = {
        {"--from", &from, NULL},
        {"--closed", NULL, &line->closed},
        {"--format", &formatName, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    // The 3 is the number of entries in options and must change with that table.
    const CommandSyntax syntax = {"route", options, 3, operandNames, 1,
                                  "more than one savegame given"};
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->path, fault);
    if (!CommandLineValuesChecked(read, fault)) {
        return read;
    }
    // A wrong format is reported through WrongOptionValue together with read, as render does for
    // its values.
    if (!ParseOutputFormat(formatName, &line->format)) {
        return WrongOptionValue(read, fault, "--format", "format", formatName,
                                "route: unknown format '%s' (text, csv or json)");
    }
    if (from != NULL) {
        if (!ParsePointValue(from, &line->from.x, &line->from.y)) {
            return WrongOptionValue(read, fault, "--from", "point X,Y", from,
                                    "route: --from '%s' is not X,Y with two finite numbers, "
                                    "such as 120.5,-300");
        }
        // hasFrom is needed because 0,0 is a valid start; the route command tests it to decide
        // whether the first stop has a leg and where a closed route returns.
        line->hasFrom = 1;
    }
    // Unlike render, no check across options follows: read is returned unchanged once both values
    // have been parsed.
    return read;
}
