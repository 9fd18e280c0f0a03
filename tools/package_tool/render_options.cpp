// render's command line and help.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "view/viewer_constants.h"
#include "tools/package_tool/command_options.h"

// The frames the tool draws. Up to 8K UHD; the smallest is half the
// viewer's start size.
static const int kMinWidth = 320;
static const int kMinHeight = 240;
static const int kMaxWidth = 7680;
static const int kMaxHeight = 4320;

// A whole number made of digits only, at most 5 of them.
static int ParseSide(const char* text, size_t length, int* value)
{
    if (length == 0 || length > 5) {
        return 0;
    }
    *value = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        *value = *value * 10 + (text[i] - '0');
    }
    return 1;
}

static int ParseSize(const char* text, int* width, int* height)
{
    const char* x = strchr(text, 'x');
    return x != NULL && ParseSide(text, (size_t)(x - text), width) &&
           ParseSide(x + 1, strlen(x + 1), height);
}

// A float that is all of text, finite, within [low, high].
static int ParseFloatIn(const char* text, float low, float high, float* value)
{
    char* end = NULL;
    *value = strtof(text, &end);
    return end != text && *end == '\0' && isfinite(*value) && *value >= low && *value <= high;
}

static int ParsePan(const char* text, float* panX, float* panY)
{
    return ParsePointValue(text, panX, panY) && fabsf(*panX) <= kPanLimit &&
           fabsf(*panY) <= kPanLimit;
}

void PrintRenderHelp(void)
{
    printf("usage: hm-package-tool render [--size WxH] [--zoom Z] [--pan X,Y] [--help-box]\n"
           "                              [--map PICTURE] [--font PICTURE] --out FILE.png\n"
           "                              SAVEGAME\n"
           "\n"
           "Draws the viewer's picture of a Hollowmarrane savegame (*.b): the map, a red\n"
           "marker per package left and the side panel with the count, and writes it as\n"
           "a PNG. Needs no display: it draws off the screen.\n"
           "  --size WxH       the picture's size in pixels, from 320x240 up to\n"
           "                   7680x4320 (default 640x480, the viewer's start size)\n"
           "  --zoom Z         the eye's distance from the map, from 1 (closest) to 4\n"
           "                   (the whole map, default)\n"
           "  --pan X,Y        the map's offset in map units, each from -0.75 to 0.75\n"
           "                   (default 0,0: the map centred)\n"
           "  --help-box       the help box in place of the side panel\n"
           "  --map PICTURE    a BMP map picture in place of HMmap.bmp\n"
           "  --font PICTURE   a BMP font picture in place of font.bmp\n"
           "  --out FILE.png   where to write the picture\n");
}

CommandLineResult ParseRenderCommandLine(int argc, char** argv, RenderCommandLine* line,
                                         CommandLineFault* fault)
{
    const char* size = NULL;
    const char* zoom = NULL;
    const char* pan = NULL;
    memset(line, 0, sizeof *line);
    const CommandOption options[] = {
        {"--size", &size, NULL},       {"--zoom", &zoom, NULL},
        {"--pan", &pan, NULL},         {"--help-box", NULL, &line->showHelp},
        {"--map", &line->mapFile, NULL}, {"--font", &line->fontFile, NULL},
        {"--out", &line->outPath, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {"render", options, (int)(sizeof options / sizeof options[0]),
                                  operandNames, 1, "more than one savegame given"};
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->savegamePath, fault);
    if (read != kCommandLineRun) {
        return read;
    }

    line->width = kInitialClientWidth;
    line->height = kInitialClientHeight;
    if (size != NULL) {
        if (!ParseSize(size, &line->width, &line->height)) {
            return CommandLineWrong(
                fault, "render: size '%s' is not WIDTHxHEIGHT, such as 1280x720", size);
        }
        if (line->width < kMinWidth || line->width > kMaxWidth || line->height < kMinHeight ||
            line->height > kMaxHeight) {
            return CommandLineWrong(fault, "render: size %s is outside 320x240 to 7680x4320",
                                    size);
        }
    }
    line->zoom = kStartZoom;
    if (zoom != NULL && !ParseFloatIn(zoom, kZoomMin, kZoomMax, &line->zoom)) {
        return CommandLineWrong(fault, "render: zoom '%s' is not a number from 1 to 4", zoom);
    }
    if (pan != NULL && !ParsePan(pan, &line->panX, &line->panY)) {
        return CommandLineWrong(fault,
                                "render: pan '%s' is not X,Y with each from -0.75 to 0.75", pan);
    }
    if (line->outPath == NULL) {
        return CommandLineWrong(fault, "render: %s", "no --out FILE.png given");
    }
    return kCommandLineRun;
}
