// hm-package-tool render [--size WxH] [--zoom Z | --width W] [--pan X,Y | --centre X,Y]
//                        [--mode classic|player] [--pin X,Y] [--info] [--route]
//                        [--filter all|low|middle|high] [--grid] [--help-box]
//                        [--map PICTURE] [--font PICTURE] --out FILE.png SAVEGAME
//
// Draws the viewer's frame for a savegame with the viewer's own InitGlState
// and RenderFrame into an off-screen OpenGL framebuffer, and writes it as a
// PNG. The picture is the second frame, the one every later frame looks
// like: the first blends the side panel with the GL's initial blend function.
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
#include "savegame/package_route.h"
#include "guide/filtered_route.h"
#include "platform/file_access.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/png_file.h"
#include "tools/package_tool/tool_reports.h"

static const int kFramesDrawn = 2;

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
static int CheckOutputIsNoInput(const RenderCommandLine* request, const RenderRun* run)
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

// The route the viewer shows once its plan has come in: through the packages
// in the state that its height filter keeps, from the pin when it is set, in
// the list's indices; kept in the state's route record, which the state's
// reset frees.
static int PlanShownRoute(void)
{
    const PackageList* packages = &g_state.packages;
    size_t room = (size_t)(packages->packageCount > 0 ? packages->packageCount : 1);
    int* order = (int*)malloc(room * sizeof(int));
    int count = 0;
    PackageRouteRequest request = {g_state.pin.set, g_state.pin.x, g_state.pin.y, 0, NULL};
    int planned = order != NULL && PlanFilteredRoute(packages, g_state.route.heightFilter,
                                                     &request, order, &count);
    if (!planned) {
        free(order);
        return 0;
    }
    g_state.route.on = 1;
    g_state.route.order = order;
    g_state.route.count = count;
    return planned;
}

// The frame as the viewer draws it after its window has come up: the GL
// state and pictures first, then the projection of the first resize, then
// the second frame. Returns 0 when a picture could not be used.
static int DrawFrames(const RenderCommandLine* request, RenderRun* run)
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
    g_state.player.on = request->player;
    g_state.pin.set = request->hasPin;
    g_state.pin.x = request->pinX;
    g_state.pin.y = request->pinY;
    g_state.info.on = request->info;
    g_state.heightFilter = request->heightFilter;
    g_state.route.heightFilter = request->heightFilter;
    g_state.gridShown = request->grid;
    ReplacePackages(&g_state.packages, &run->packages);
    if (request->route && !PlanShownRoute()) {
        fprintf(stderr, "hm-package-tool: render: not enough memory to plan the route; "
                        "nothing was written\n");
        return 0;
    }
    for (int i = 0; i < kFramesDrawn; i++) {
        RenderFrame();
    }
    return 1;
}

static int WriteFrame(const RenderCommandLine* request)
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

static int Render(const RenderCommandLine* request, RenderRun* run)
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
    RenderCommandLine request;
    CommandLineFault fault;
    CommandLineResult read = ParseRenderCommandLine(argc, argv, &request, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintRenderHelp);
    }
    RenderRun run;
    memset(&run, 0, sizeof run);
    int status = Render(&request, &run) ? 0 : 1;
    ReleaseRun(&run);
    return status;
}
