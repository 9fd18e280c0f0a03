// serve's command line and help.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

// The port used when --port is absent; the help text prints it.
static const int kDefaultPort = 8480;

void PrintServeHelp(void)
{
    printf("usage: hm-package-tool serve [--port N] [--lan] [--map PICTURE] SAVEGAME\n"
           "\n"
           "Follows a Hollowmarrane savegame (*.b) as the viewer does and shows its map in\n"
           "any web browser: a phone or tablet beside the game, or a streaming program.\n"
           "  --port N        the port to listen on, from 1 to 65535 (default %d;\n"
           "                  0 takes any free port)\n"
           "  --lan           listen on every network of this machine, not only on\n"
           "                  itself; every request then needs the token that the\n"
           "                  printed address (and its QR code) carries\n"
           "  --map PICTURE   the map picture (a BMP as the viewer loads it); without it,\n"
           "                  the one the viewer would show\n"
           "Pages:\n"
           "  /               the map: the packages left, pan and zoom, a tap puts the pin\n"
           "                  and shows the nearest packages and the route from there\n"
           "  /overlay        for a streaming program's browser source: the count and\n"
           "                  the pickups on a transparent page; ?map=1 adds a small map,\n"
           "                  ?w=WIDTH&h=HEIGHT sizes it in pixels\n"
           "  /packages.json  the packages as 'list --format json' gives them, with the\n"
           "                  packages collected at the last change\n"
           "  /events         the same, as a stream of Server-Sent Events on each change\n"
           "Ctrl+C stops the server. It reads no file but the savegame, the map and its\n"
           "own pages, and writes none.\n",
           kDefaultPort);
}

// A port of digits only, 0 to 65535.
static int ParsePort(const char* text, int* port)
{
    size_t length = strlen(text);
    // Rejects empty text, more than five characters, and any character that is not a digit, such
    // as a sign or a space, so atoi only ever sees up to 99999.
    if (length == 0 || length > 5 || strspn(text, "0123456789") != length) {
        return 0;
    }
    int value = atoi(text);
    // Five digits can still exceed a port. For example, "70000" passes the digit test but fails
    // here, while "0" is accepted.
    if (value > 65535) {
        return 0;
    }
    *port = value;
    return 1;
}

CommandLineResult ParseServeCommandLine(int argc, char** argv, ServeCommandLine* line,
                                        CommandLineFault* fault)
{
    const char* port = NULL;
    // Zeroing leaves --lan off and the map path null when those options are absent. The default
    // port is set after this, so the memset does not wipe it out.
    memset(line, 0, sizeof *line);
    line->port = kDefaultPort;
    // --port is kept as text and checked once parsing is done; --lan is a flag with no value.
    const CommandOption options[] = {
        {"--port", &port, NULL},
        {"--lan", NULL, &line->lan},
        {"--map", &line->mapPath, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    // Three options and one operand, the savegame. A second savegame is refused with the given
    // message.
    const CommandSyntax syntax = {"serve", options, 3, operandNames, 1,
                                  "more than one savegame given"};
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->path, fault);
    // When parsing fails, or only asks for help, that result goes back unchanged.
    if (!CommandLineValuesChecked(read, fault)) {
        return read;
    }
    // The port text is checked only when given; otherwise line->port keeps the default.
    if (port != NULL && !ParsePort(port, &line->port)) {
        return WrongOptionValue(read, fault, "--port", "port", port,
                                "serve: port '%s' is not a whole number from 0 to 65535");
    }
    return read;
}
