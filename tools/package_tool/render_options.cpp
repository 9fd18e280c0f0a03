// render's command line and help.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "guide/height_filter.h"
#include "view/player_view.h"
#include "view/view_geometry.h"
#include "view/viewer_constants.h"
#include "tools/package_tool/command_options.h"

// The frames the tool draws. Up to 8K UHD; the smallest is half the
// viewer's start size.
static const int kMinWidth = 320;
// The four bounds are applied only after every value has been read, in the size check near the end
// of ParseRenderCommandLine; ParseSide alone lets a side up to 99999 through.
static const int kMinHeight = 240;
static const int kMaxWidth = 7680;
static const int kMaxHeight = 4320;

// A whole number made of digits only, at most 5 of them.
static int ParseSide(const char* text, size_t length, int* value)
{
    // Capping a side at five digits keeps it at most 99999, so the sum below cannot overflow an
    // int; an empty side, as in "x480" or "640x", fails here.
    if (length == 0 || length > 5) {
        return 0;
    }
    *value = 0;
    for (size_t i = 0; i < length; i++) {
        // Signs, spaces and decimal points are all refused, so "+640" and "640.0" are not sides.
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        *value = *value * 10 + (text[i] - '0');
    }
    return 1;
}

static int ParseSize(const char* text, int* width, int* height)
{
    // strchr finds the first lower-case 'x': "1280x720" splits into "1280" and "720", while
    // "640x480x2" fails because "480x2" holds a non-digit, and "640X480" fails for want of a
    // separator.
    const char* x = strchr(text, 'x');
    return x != NULL && ParseSide(text, (size_t)(x - text), width) &&
           ParseSide(x + 1, strlen(x + 1), height);
}

// A float that is all of text, finite, within [low, high].
static int ParseFloatIn(const char* text, float low, float high, float* value)
{
    char* end = NULL;
    *value = strtof(text, &end);
    // end == text refuses text with no number at all, *end == '\0' refuses trailing text such as
    // "2z", and isfinite refuses the "inf" and "nan" that strtof accepts; with low 1 and high 4,
    // "2.5" passes and "0.5" fails.
    return end != text && *end == '\0' && isfinite(*value) && *value >= low && *value <= high;
}

static int ParsePan(const char* text, float* panX, float* panY)
{
    // ParsePointValue reads the pair, and each coordinate must then lie within kPanLimit of 0, so
    // a well-formed point can still be refused here for its size.
    return ParsePointValue(text, panX, panY) && fabsf(*panX) <= kPanLimit &&
           fabsf(*panY) <= kPanLimit;
}

// A world width: a finite number above 0.
static int ParseWorldWidth(const char* text, double* value)
{
    char* end = NULL;
    *value = strtod(text, &end);
    // Strictly above 0, because PlaceView divides this width to get the zoom: 0 would give zoom 0
    // and a negative width a negative zoom.
    return end != text && *end == '\0' && isfinite(*value) && *value > 0.0;
}

// "all", "low", "middle" or "high", as the viewer names its filters.
static int ParseHeightFilter(const char* text, int* filter)
{
    // The words accepted are exactly what HeightFilterName returns for indices 0 to
    // kHeightFilterCount - 1, matched whole and case-sensitively.
    for (int i = 0; i < kHeightFilterCount; i++) {
        if (strcmp(text, HeightFilterName(i)) == 0) {
            *filter = i;
            return 1;
        }
    }
    return 0;
}

static int ParseMode(const char* text, int* player)
{
    // On an unknown word *player is left untouched and 0 is returned, so the caller reports the
    // value as given.
    if (strcmp(text, "player") == 0) {
        *player = 1;
    } else if (strcmp(text, "classic") == 0) {
        *player = 0;
    } else {
        return 0;
    }
    return 1;
}

void PrintRenderHelp(void)
{
    printf("usage: hm-package-tool render [--size WxH] [--zoom Z | --width W]\n"
           "                              [--pan X,Y | --centre X,Y]\n"
           "                              [--mode classic|player] [--pin X,Y] [--info]\n"
           "                              [--route] [--filter all|low|middle|high]\n"
           "                              [--grid] [--help-box] [--map PICTURE]\n"
           "                              [--font PICTURE] --out FILE.png SAVEGAME\n"
           "\n"
           "Draws the viewer's picture of a Hollowmarrane savegame (*.b): the map, a red\n"
           "marker per package left and the side panel with the count, and writes it as\n"
           "a PNG. Needs no display: it draws off the screen. With the same view and the\n"
           "same layers the picture is the viewer's frame, pixel for pixel.\n"
           "  --size WxH       the picture's size in pixels, from 320x240 up to\n"
           "                   7680x4320 (default 640x480, the viewer's start size)\n"
           "  --zoom Z         the eye's distance from the map, from 1 (closest) to 4\n"
           "                   (the whole map, default)\n"
           "  --pan X,Y        the map's offset in map units, each from -0.75 to 0.75\n"
           "                   (default 0,0: the map centred)\n"
           "  --width W        the width of the world shown across the map's area, in\n"
           "                   world units (the map is 4096 wide), in place of --zoom\n"
           "  --centre X,Y     the world point at the middle of the map's area, in\n"
           "                   place of --pan\n"
           "  --mode player    the player's mode's frame: the map left of its panel,\n"
           "                   the whole map unless a view is given; views beyond\n"
           "                   its limits are brought within them, as the viewer does\n"
           "  --mode classic   the classic frame (default); its views reach from\n"
           "                   zoom 1 to 4 and pan -0.75 to 0.75, no further\n"
           "  --pin X,Y        the pin (\"you are here\") at this world point\n"
           "  --info           the information layer: the packages nearest to the pin,\n"
           "                   or to the view's centre, in the panel\n"
           "  --route          the route through every package left, from the pin when\n"
           "                   there is one, planned as the viewer plans it\n"
           "  --filter HEIGHTS all (default), low, middle or high: the markers, the\n"
           "                   nearest list and the route keep to those heights\n"
           "  --grid           the viewer's grid and labels over the map, also in the\n"
           "                   classic view without the information layer\n"
           "  --help-box       the help box (in the classic frame in place of the side\n"
           "                   panel)\n"
           "  --map PICTURE    a BMP map picture in place of HMmap.bmp\n"
           "  --font PICTURE   a BMP font picture in place of font.bmp\n"
           "  --out FILE.png   where to write the picture\n");
}

// The view the mode draws for the picture's size, from the options given.
// The player's mode starts from the whole map and keeps within its limits;
// the classic view must lie within its own. Returns 0 when a classic view
// asked for in world units lies beyond them, having said why.
static int PlaceView(RenderCommandLine* line, const char* zoom, const char* widthText,
                     double worldWidth, const char* centreText, float centreX, float centreY,
                     CommandLineFault* fault)
{
    // The geometry starts from the zoom and pan already parsed, and which of the two is built
    // decides the limits applied at the end of this function.
    ViewGeometry view = line->player ? PlayerViewGeometry(line->width, line->height, line->zoom,
                                                          line->panX, line->panY)
                                     : WindowViewGeometry(line->width, line->height, line->zoom,
                                                          line->panX, line->panY);
    // With neither --zoom nor --width, the player's mode replaces the parser's start zoom with its
    // farthest zoom for this frame, so it shows the whole map.
    if (line->player && zoom == NULL && widthText == NULL) {
        view.zoom = PlayerFarZoom(&view);
    }
    // The world width shown grows with the zoom, the eye's distance.
    ViewGeometry closest = view;
    // A copy at zoom 1 gives the pixels per view unit at the closest eye, from which the world
    // width spanned by the map's area at zoom 1 follows.
    closest.zoom = 1.0f;
    double widthAtZoomOne =
        (double)view.viewportWidth * kWorldHalfExtent / PixelsPerViewUnit(&closest);
    if (widthText != NULL) {
        // Since the width shown is widthAtZoomOne times the zoom, the zoom is the ratio: were
        // widthAtZoomOne 1000, --width 2500 would give zoom 2.5.
        view.zoom = (float)(worldWidth / widthAtZoomOne);
    }
    if (centreText != NULL) {
        // A world point becomes a pan by dividing by kWorldHalfExtent and negating, because the
        // pan offsets the map rather than the eye: a positive centre x gives a negative pan.
        view.panX = -centreX / kWorldHalfExtent;
        view.panY = -centreY / kWorldHalfExtent;
    }
    if (line->player) {
        // The player's mode cannot fail here: ClampPlayerView brings any zoom and pan within its
        // limits.
        ClampPlayerView(&view);
    } else if (view.zoom < kZoomMin || view.zoom > kZoomMax) {
        // A --zoom value was already held to kZoomMin..kZoomMax when parsed, so this message
        // speaks of the width, the other source of the zoom; ceil and floor round the limits
        // inward so both quoted ends can be shown.
        snprintf(fault->named, sizeof fault->named,
                 "render: width '%s' is outside what the classic view shows at %dx%d: from "
                 "%.0f to %.0f",
                 widthText, line->width, line->height, ceil(widthAtZoomOne * kZoomMin),
                 floor(widthAtZoomOne * kZoomMax));
        CommandLineWrong(fault, "%s", fault->named);
        return 0;
    } else if (fabsf(view.panX) > kPanLimit || fabsf(view.panY) > kPanLimit) {
        // A --pan value was already held to kPanLimit when parsed, so a pan out of range here
        // comes from --centre.
        CommandLineWrong(fault,
                         "render: centre '%s' is outside what the classic view can centre: "
                         "each from -1536 to 1536",
                         centreText);
        return 0;
    }
    // The placed view is written back only on success, so line alone carries the final zoom and
    // pan to the renderer.
    line->zoom = view.zoom;
    line->panX = view.panX;
    line->panY = view.panY;
    return 1;
}

CommandLineResult ParseRenderCommandLine(int argc, char** argv, RenderCommandLine* line,
                                         CommandLineFault* fault)
{
    const char* size = NULL;
    const char* zoom = NULL;
    const char* pan = NULL;
    const char* worldWidthText = NULL;
    const char* centre = NULL;
    const char* mode = NULL;
    const char* pin = NULL;
    const char* filter = NULL;
    // Zeroing line first leaves every switch off, the pan at 0,0 and the classic mode until an
    // option says otherwise.
    memset(line, 0, sizeof *line);
    // Options taking a value give the address of a text pointer to receive it; bare switches give
    // the address of an int flag in line instead.
    const CommandOption options[] = {
        {"--size", &size, NULL},         {"--zoom", &zoom, NULL},
        {"--pan", &pan, NULL},           {"--width", &worldWidthText, NULL},
        {"--centre", &centre, NULL},     {"--mode", &mode, NULL},
        {"--pin", &pin, NULL},           {"--info", NULL, &line->info},
        {"--route", NULL, &line->route}, {"--filter", &filter, NULL},
        {"--grid", NULL, &line->grid},   {"--help-box", NULL, &line->showHelp},
        {"--map", &line->mapFile, NULL}, {"--font", &line->fontFile, NULL},
        {"--out", &line->outPath, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {"render", options, (int)(sizeof options / sizeof options[0]),
                                  operandNames, 1, "more than one savegame given"};
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->savegamePath, fault);
    // Past this point the values are checked even when read is not kCommandLineRun; each failure
    // goes through WrongOptionValue together with read.
    if (!CommandLineValuesChecked(read, fault)) {
        return read;
    }

    // Without --size the picture takes the viewer's start size; a given size is only parsed here
    // and range-checked later.
    line->width = kInitialClientWidth;
    line->height = kInitialClientHeight;
    if (size != NULL && !ParseSize(size, &line->width, &line->height)) {
        return WrongOptionValue(read, fault, "--size", "size WxH", size,
                                "render: size '%s' is not WIDTHxHEIGHT, such as 1280x720");
    }
    // This default can still be replaced in PlaceView, by the player's far zoom or by a zoom
    // derived from --width.
    line->zoom = kStartZoom;
    if (zoom != NULL && !ParseFloatIn(zoom, kZoomMin, kZoomMax, &line->zoom)) {
        return WrongOptionValue(read, fault, "--zoom", "number", zoom,
                                "render: zoom '%s' is not a number from 1 to 4");
    }
    if (pan != NULL && !ParsePan(pan, &line->panX, &line->panY)) {
        return WrongOptionValue(read, fault, "--pan", "point X,Y", pan,
                                "render: pan '%s' is not X,Y with each from -0.75 to 0.75");
    }
    // worldWidth is read by PlaceView only when worldWidthText is set, so 0.0 never reaches the
    // division.
    double worldWidth = 0.0;
    if (worldWidthText != NULL && !ParseWorldWidth(worldWidthText, &worldWidth)) {
        return WrongOptionValue(read, fault, "--width", "number", worldWidthText,
                                "render: width '%s' is not a number of world units above 0");
    }
    float centreX = 0.0f;
    float centreY = 0.0f;
    // Unlike --pan, the centre is in world units and need only be a finite point here; its range
    // is checked in PlaceView against the classic view's limits.
    if (centre != NULL && !ParsePointValue(centre, &centreX, &centreY)) {
        return WrongOptionValue(read, fault, "--centre", "point X,Y", centre,
                                "render: centre '%s' is not X,Y with two finite numbers, such "
                                "as 120.5,-300");
    }
    if (mode != NULL && !ParseMode(mode, &line->player)) {
        return WrongOptionValue(read, fault, "--mode", "mode", mode,
                                "render: unknown mode '%s' (classic or player)");
    }
    if (pin != NULL) {
        if (!ParsePointValue(pin, &line->pinX, &line->pinY)) {
            return WrongOptionValue(read, fault, "--pin", "point X,Y", pin,
                                    "render: pin '%s' is not X,Y with two finite numbers, such "
                                    "as 120.5,-300");
        }
        // hasPin records that a pin was given, since 0,0 is itself a valid pin point.
        line->hasPin = 1;
    }
    line->heightFilter = kShowAllHeights;
    if (filter != NULL && !ParseHeightFilter(filter, &line->heightFilter)) {
        return WrongOptionValue(read, fault, "--filter", "heights", filter,
                                "render: unknown filter '%s' (all, low, middle or high)");
    }
    // The checks across options below run only when the command would otherwise run.
    if (read != kCommandLineRun) {
        return read;
    }
    // Because ParseSize takes up to five digits a side, "99999x99999" parses and is refused here,
    // with the text quoted as given.
    if (line->width < kMinWidth || line->width > kMaxWidth || line->height < kMinHeight ||
        line->height > kMaxHeight) {
        return CommandLineWrong(fault, "render: size %s is outside 320x240 to 7680x4320", size);
    }
    // Each of these pairs sets the same part of the view in two ways, so both together are refused
    // rather than one overriding the other.
    if (worldWidthText != NULL && zoom != NULL) {
        return CommandLineWrong(fault, "render: %s", "--width and --zoom cannot be given together");
    }
    if (centre != NULL && pan != NULL) {
        return CommandLineWrong(fault, "render: %s", "--centre and --pan cannot be given together");
    }
    if (line->outPath == NULL) {
        return CommandLineWrong(fault, "render: %s", "no --out FILE.png given");
    }
    // PlaceView comes last because it needs the final size, the mode and whichever member of each
    // pair was given; on failure it has already filled fault.
    if (!PlaceView(line, zoom, worldWidthText, worldWidth, centre, centreX, centreY, fault)) {
        return kCommandLineWrong;
    }
    return kCommandLineRun;
}
