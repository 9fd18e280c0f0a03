// hm-package-tool render [--size WxH] [--zoom Z] [--pan X,Y] [--help-box]
//                        [--map PICTURE] [--font PICTURE] --out FILE.png SAVEGAME
//
// Draws the viewer's frame for a savegame with the viewer's own InitGlState
// and RenderFrame into an off-screen OpenGL framebuffer, and writes it as a
// PNG. The picture is the second frame, the one every later frame looks
// like: the first blends the side panel with the GL's initial blend function.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "state/viewer_state.h"
#include "image/find_picture.h"
#include "image/load_dib_image.h"
#include "render/gl_projection.h"
#include "render/offscreen/offscreen_gl.h"
#include "render/render.h"
#include "savegame/load_savegame.h"
#include "platform/file_access.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/png_file.h"
#include "tools/package_tool/tool_reports.h"

// The frames the tool draws. Up to 8K UHD; the smallest is half the
// viewer's start size.
static const int kMinWidth = 320;
static const int kMinHeight = 240;
static const int kMaxWidth = 7680;
static const int kMaxHeight = 4320;
static const int kFramesDrawn = 2;

// What the command line asks for, checked.
struct RenderRequest {
    int width;
    int height;
    float zoom;
    float panX;
    float panY;
    int showHelp;
    const char* fontFile;  // NULL: the viewer's own
    const char* mapFile;
    const char* outPath;
    const char* savegamePath;
};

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

static void PrintRenderHelp(void)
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

// Reads the command line into *request; returns -1 to go on, else the exit
// status.
static int ParseRenderRequest(int argc, char** argv, RenderRequest* request)
{
    const char* size = NULL;
    const char* zoom = NULL;
    const char* pan = NULL;
    memset(request, 0, sizeof *request);
    const CommandOption options[] = {
        {"--size", &size, NULL},          {"--zoom", &zoom, NULL},
        {"--pan", &pan, NULL},            {"--help-box", NULL, &request->showHelp},
        {"--map", &request->mapFile, NULL}, {"--font", &request->fontFile, NULL},
        {"--out", &request->outPath, NULL},
    };
    const char* const operandNames[] = {"savegame"};
    const CommandSyntax syntax = {"render", options, (int)(sizeof options / sizeof options[0]),
                                  operandNames, 1, "more than one savegame given",
                                  PrintRenderHelp};
    int status = ParseCommandLine(&syntax, argc, argv, &request->savegamePath);
    if (status >= 0) {
        return status;
    }

    request->width = kInitialClientWidth;
    request->height = kInitialClientHeight;
    if (size != NULL) {
        if (!ParseSize(size, &request->width, &request->height)) {
            return UsageError("render: size '%s' is not WIDTHxHEIGHT, such as 1280x720", size);
        }
        if (request->width < kMinWidth || request->width > kMaxWidth ||
            request->height < kMinHeight || request->height > kMaxHeight) {
            return UsageError("render: size %s is outside 320x240 to 7680x4320", size);
        }
    }
    request->zoom = kStartZoom;
    if (zoom != NULL && !ParseFloatIn(zoom, kZoomMin, kZoomMax, &request->zoom)) {
        return UsageError("render: zoom '%s' is not a number from 1 to 4", zoom);
    }
    if (pan != NULL && !ParsePan(pan, &request->panX, &request->panY)) {
        return UsageError("render: pan '%s' is not X,Y with each from -0.75 to 0.75", pan);
    }
    if (request->outPath == NULL) {
        return UsageError("render: %s", "no --out FILE.png given");
    }
    return -1;
}

// Everything one run holds, released on one path.
struct RenderRun {
    PackageList packages;
    char fontPath[kPicturePathSize];
    char mapPath[kPicturePathSize];
    int fontFound;
    int mapFound;
    RgbImage* font;
    RgbImage* map;
    int drawing;  // the off-screen context is open
};

static void ReleaseRun(RenderRun* run)
{
    if (run->drawing) {
        CloseOffscreenGl();
    }
    FreeRgbImage(run->font);
    FreeRgbImage(run->map);
    free(run->packages.entries);
    ResetViewerState();
}

// Where the picture for `given` is (NULL: the viewer's own, found as the
// viewer finds it); quietly, 0 when it is nowhere.
static int PlacePicture(const char* given, const char* ownName, char* path, size_t size)
{
    if (given != NULL) {
        return snprintf(path, size, "%s", given) < (int)size;
    }
    return LocateProgramPicture(ownName, path, size);
}

// An output that is one of the command's own inputs would be destroyed by
// the write; it is refused before anything is drawn. Says which and returns
// 0 then.
static int CheckOutputIsNoInput(const RenderRequest* request, const RenderRun* run)
{
    struct Input {
        const char* what;
        const char* path;
    } inputs[] = {
        {"the savegame", request->savegamePath},
        {"the map picture", run->mapFound ? run->mapPath : NULL},
        {"the font picture", run->fontFound ? run->fontPath : NULL},
    };
    for (const Input& input : inputs) {
        if (input.path != NULL && IsSameFile(request->outPath, input.path)) {
            fprintf(stderr, "hm-package-tool: %s: this is %s read by render; nothing was written\n",
                    request->outPath, input.what);
            return 0;
        }
    }
    return 1;
}

// Loads one picture with the viewer's loader, whose reports name it; one
// found nowhere is reported as the viewer reports it, with the folders.
static RgbImage* LoadPicture(const char* ownName, const char* path, int found)
{
    if (!found) {
        char unused[kPicturePathSize];
        SetReportSubject(ownName);
        FindPicture(ownName, unused, sizeof unused);
        return NULL;
    }
    SetReportSubject(path);
    RgbImage* image = LoadDibImage(path);
    SetReportSubject(NULL);
    return image;
}

// The frame as the viewer draws it after its window has come up: the GL
// state and pictures first, then the projection of the first resize, then
// the second frame. Returns 0 when a picture could not be used.
static int DrawFrames(const RenderRequest* request, RenderRun* run)
{
    ResetViewerState();
    g_state.clientWidth = request->width;
    g_state.clientHeight = request->height;
    if (!InitGlStateWithPictures(run->font, run->map)) {
        fprintf(stderr,
                "hm-package-tool: render: %s and %s are not both usable pictures; "
                "nothing was written\n",
                run->fontFound ? run->fontPath : "font.bmp",
                run->mapFound ? run->mapPath : "HMmap.bmp");
        return 0;
    }
    ResizeGlSurface(request->width, request->height);
    g_state.zoom = request->zoom;
    g_state.panX = request->panX;
    g_state.panY = request->panY;
    g_state.showHelp = request->showHelp;
    ReplacePackages(&g_state.packages, &run->packages);
    for (int i = 0; i < kFramesDrawn; i++) {
        RenderFrame();
    }
    return 1;
}

static int WriteFrame(const RenderRequest* request)
{
    size_t bytes = (size_t)request->width * (size_t)request->height * 3;
    unsigned char* rgb = (unsigned char*)malloc(bytes);
    if (rgb == NULL) {
        fprintf(stderr, "hm-package-tool: render: not enough memory for %d x %d pixels\n",
                request->width, request->height);
        return 0;
    }
    ReadOffscreenPixels(request->width, request->height, rgb);
    FileWriteResult written = WritePngFile(request->outPath, request->width, request->height, rgb);
    free(rgb);
    if (written != kFileWritten) {
        fprintf(stderr, "hm-package-tool: %s: %s; nothing was written\n", request->outPath,
                FileWriteMessage(written));
        return 0;
    }
    return 1;
}

static int Render(const RenderRequest* request, RenderRun* run)
{
    run->fontFound = PlacePicture(request->fontFile, "font.bmp", run->fontPath, sizeof run->fontPath);
    run->mapFound = PlacePicture(request->mapFile, "HMmap.bmp", run->mapPath, sizeof run->mapPath);
    if (!CheckOutputIsNoInput(request, run) ||
        !ReadToolSavegame(request->savegamePath, &run->packages)) {
        return 0;
    }
    // Both are loaded, so that one run tells about both when both are bad.
    run->font = LoadPicture("font.bmp", run->fontPath, run->fontFound);
    run->map = LoadPicture("HMmap.bmp", run->mapPath, run->mapFound);
    char why[256];
    if (!OpenOffscreenGl(request->width, request->height, why, sizeof why)) {
        fprintf(stderr, "hm-package-tool: render: no OpenGL to draw with: %s\n", why);
        return 0;
    }
    run->drawing = 1;
    return DrawFrames(request, run) && WriteFrame(request);
}

int RunRenderCommand(int argc, char** argv)
{
    RenderRequest request;
    int status = ParseRenderRequest(argc, argv, &request);
    if (status >= 0) {
        return status;
    }
    RenderRun run;
    memset(&run, 0, sizeof run);
    status = Render(&request, &run) ? 0 : 1;
    ReleaseRun(&run);
    return status;
}
