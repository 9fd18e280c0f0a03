// map's command line and help.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

// The --ref option is listed once more than it may be given, to tell a
// third point apart from a second.
static const int kRefOptions = 3;

// Exactly `count` finite numbers separated by commas, making up all of
// text[0 .. length).
static int ParseNumbers(const char* text, size_t length, double* values, int count)
{
    // The span is copied so it can be NUL-terminated for strtod; a span of 160 bytes or more is
    // refused outright rather than cut short.
    char copy[160];
    if (length >= sizeof copy) {
        return 0;
    }
    memcpy(copy, text, length);
    copy[length] = '\0';
    char* next = copy;
    // Each number must stop exactly at a comma, or at the end of the span for the last one. For
    // "1,2" with count 2, strtod reads 1 and stops at ',', then reads 2 and stops at the NUL.
    // "1,2,3" fails because the second number stops at a comma, and "1,,2" fails because strtod
    // reads nothing in the empty field.
    for (int i = 0; i < count; i++) {
        char* end = NULL;
        values[i] = strtod(next, &end);
        // isfinite turns away the "inf" and "nan" that strtod accepts, and also values too large
        // for a double.
        if (end == next || !isfinite(values[i])) {
            return 0;
        }
        char expected = i + 1 < count ? ',' : '\0';
        if (*end != expected) {
            return 0;
        }
        // Steps past the comma; after the last number the loop ends, so the byte past the NUL is
        // never read.
        next = end + 1;
    }
    return 1;
}

static int ParseWorld(const char* text, WorldRect* world)
{
    double values[4];
    // Four numbers in the order left, bottom, right, top; whether they make a usable rectangle is
    // left to CheckWorldRect in the caller.
    if (!ParseNumbers(text, strlen(text), values, 4)) {
        return 0;
    }
    world->left = values[0];
    world->bottom = values[1];
    world->right = values[2];
    world->top = values[3];
    return 1;
}

static int ParseReference(const char* text, MapReference* reference)
{
    // The first '=' splits picture from world coordinates, and a second '=' falls into the world
    // part and makes it fail. For example "120.5,80=-2048,2048" gives picture 120.5,80 and world
    // -2048,2048.
    const char* equals = strchr(text, '=');
    double picture[2];
    double world[2];
    if (equals == NULL || !ParseNumbers(text, (size_t)(equals - text), picture, 2) ||
        !ParseNumbers(equals + 1, strlen(equals + 1), world, 2)) {
        return 0;
    }
    reference->pictureX = picture[0];
    reference->pictureY = picture[1];
    reference->worldX = world[0];
    reference->worldY = world[1];
    return 1;
}

void PrintMapHelp(void)
{
    printf("usage: hm-package-tool map [--world LEFT,BOTTOM,RIGHT,TOP |\n"
           "                            --ref PX,PY=WX,WY --ref PX,PY=WX,WY]\n"
           "                           [--size 2048|4096] [--out FILE.bmp] PICTURE\n"
           "       hm-package-tool map --reset\n"
           "\n"
           "Makes the viewer's map from a picture of the game's world (PNG, JPEG, BMP,\n"
           "TGA, or a GIF's first frame). Without --out the map becomes your own: the\n"
           "viewer shows it from its next start on, in place of its own.\n"
           "  --world L,B,R,T    the world rectangle the whole picture shows: its left\n"
           "                     edge is world x L, its bottom edge world y B, and so on\n"
           "  --ref PX,PY=WX,WY  a point of the picture and the world position it shows;\n"
           "                     give two, far apart in both x and y. PX,PY count pixels\n"
           "                     from the picture's top-left corner, x to the right and y\n"
           "                     down: 0,0 is that corner, 10.5,20.5 the centre of the\n"
           "                     pixel in column 10, row 20 (both counted from 0)\n"
           "  --size 2048|4096   the map's side in pixels; by default 4096 when the\n"
           "                     picture has 3000 pixels or more across the world's 4096\n"
           "                     units (on its more detailed axis), else 2048\n"
           "  --out FILE.bmp     write the map there instead of making it your own\n"
           "  --reset            remove your own map: the viewer's own is shown again\n"
           "\n"
           "Without --world or --ref the picture must be square and is taken to show\n"
           "exactly world -2048 to +2048. The world beyond the picture is plain grey.\n"
           "Your own map is HMmap.bmp in $XDG_DATA_HOME/hm-package-viewer (by default\n"
           "~/.local/share/hm-package-viewer), on Windows in\n"
           "%%LOCALAPPDATA%%\\hm-package-viewer.\n");
}

CommandLineResult ParseMapCommandLine(int argc, char** argv, MapCommandLine* line,
                                      CommandLineFault* fault)
{
    // Zeroing leaves reset, outPath, picturePath and the whole request at 0 or NULL, so without
    // --size request->side stays 0.
    memset(line, 0, sizeof *line);
    const char* world = NULL;
    const char* refs[kRefOptions] = {NULL, NULL, NULL};
    const char* size = NULL;
    const CommandOption options[] = {
        {"--world", &world, NULL}, {"--ref", &refs[0], NULL},
        {"--ref", &refs[1], NULL}, {"--ref", &refs[2], NULL},
        {"--size", &size, NULL},   {"--out", &line->outPath, NULL},
        {"--reset", NULL, &line->reset},
    };
    const char* const operandNames[] = {"picture"};
    CommandSyntax syntax = {"map", options, (int)(sizeof options / sizeof options[0]),
                            operandNames, 1, "more than one picture given"};
    // --reset takes no picture: the command line is read again without one.
    for (int i = 0; i < argc && strcmp(argv[i], "--") != 0; i++) {
        if (strcmp(argv[i], "--reset") == 0) {
            syntax.operandCount = 0;
            syntax.tooManyOperands = "--reset takes no picture";
        }
    }
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->picturePath, fault);
    if (read != kCommandLineRun) {
        return read;
    }
    if (line->reset) {
        // --reset must stand alone: a world, a first --ref, a size or an output path makes the
        // line wrong.
        if (world != NULL || refs[0] != NULL || size != NULL || line->outPath != NULL) {
            return CommandLineWrong(fault, "map: %s", "--reset takes no other option");
        }
        return kCommandLineRun;
    }

    MapImportRequest* request = &line->request;
    // With neither --world nor --ref, the square-picture assumption stays in force.
    request->source = kCalibrateAsSquare;
    // This is refused before either value is parsed, so the conflict is the error reported even
    // when a value is also malformed.
    if (world != NULL && refs[0] != NULL) {
        return CommandLineWrong(fault, "map: %s", "--world and --ref cannot be given together");
    }
    if (world != NULL) {
        if (!ParseWorld(world, &request->world)) {
            return CommandLineWrong(fault,
                                    "map: --world '%s' is not LEFT,BOTTOM,RIGHT,TOP, such as "
                                    "-2048,-2048,2048,2048",
                                    world);
        }
        CalibrationResult check = CheckWorldRect(&request->world);
        if (check != kCalibrated) {
            return CommandLineWrong(fault, "map: %s", CalibrationMessage(check));
        }
        request->source = kCalibrateByWorld;
    }
    if (refs[2] != NULL) {
        return CommandLineWrong(fault, "map: %s", "more than two --ref points given");
    }
    // A lone --ref is refused before any parsing, and the message shows the full form of both
    // points.
    if (refs[0] != NULL && refs[1] == NULL) {
        return CommandLineWrong(fault, "map: %s",
                                "--ref needs two points: --ref PX,PY=WX,WY --ref PX,PY=WX,WY");
    }
    // Both points are parsed first, and only then is the pair judged as a whole by
    // CheckReferences, whose failure text comes from CalibrationMessage.
    if (refs[0] != NULL) {
        for (int i = 0; i < 2; i++) {
            if (!ParseReference(refs[i], &request->references[i])) {
                return CommandLineWrong(fault,
                                        "map: --ref '%s' is not PX,PY=WX,WY, such as "
                                        "120.5,80=-2048,2048",
                                        refs[i]);
            }
        }
        CalibrationResult check = CheckReferences(request->references);
        if (check != kCalibrated) {
            return CommandLineWrong(fault, "map: %s", CalibrationMessage(check));
        }
        // --world and --ref exclude each other, so source moves off kCalibrateAsSquare at most
        // once.
        request->source = kCalibrateByReferences;
    }
    if (size != NULL) {
        // Only these exact texts are accepted, so "4096.0" or " 2048" is refused.
        if (strcmp(size, "2048") == 0) {
            request->side = kSmallMapSide;
        } else if (strcmp(size, "4096") == 0) {
            request->side = kLargeMapSide;
        } else {
            return CommandLineWrong(fault, "map: size '%s' is not 2048 or 4096", size);
        }
    }
    return kCommandLineRun;
}
