// hm-package-tool map [--world LEFT,BOTTOM,RIGHT,TOP | --ref PX,PY=WX,WY --ref PX,PY=WX,WY]
//                     [--size 2048|4096] [--out FILE.bmp] PICTURE
// hm-package-tool map --reset
//
// Makes the viewer's map from a picture of the game's world with the same
// import a picture dropped onto the viewer goes through, and writes it as
// the user's own map (or to --out). The file is replaced only when the new
// map is complete, so a failed import leaves the old map as it was.
// --reset removes the user's own map; having none is no failure.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <math.h>

#include "image/find_picture.h"
#include "image/import_map.h"
#include "image/user_folder.h"
#include "platform/file_access.h"
#include "platform/win32.h"
#include "tools/package_tool/commands.h"

// The --ref option is listed once more than it may be given, to tell a
// third point apart from a second.
static const int kRefOptions = 3;

static const char kNoUserFolder[] =
    "there is no folder for your own files that can be used (on Linux $XDG_DATA_HOME or "
    "~/.local/share, on Windows %LOCALAPPDATA%)";

struct MapCommand {
    MapImportRequest request;
    const char* picturePath;
    const char* outPath;  // NULL: the user's own map
    int reset;
};

// Exactly `count` finite numbers separated by commas, making up all of
// text[0 .. length).
static int ParseNumbers(const char* text, size_t length, double* values, int count)
{
    char copy[160];
    if (length >= sizeof copy) {
        return 0;
    }
    memcpy(copy, text, length);
    copy[length] = '\0';
    char* next = copy;
    for (int i = 0; i < count; i++) {
        char* end = NULL;
        values[i] = strtod(next, &end);
        if (end == next || !isfinite(values[i])) {
            return 0;
        }
        char expected = i + 1 < count ? ',' : '\0';
        if (*end != expected) {
            return 0;
        }
        next = end + 1;
    }
    return 1;
}

static int ParseWorld(const char* text, WorldRect* world)
{
    double values[4];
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

static void PrintMapHelp(void)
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

// Reads the command line into *command; returns -1 to go on, else the
// exit status.
static int ParseMapCommand(int argc, char** argv, MapCommand* command)
{
    memset(command, 0, sizeof *command);
    const char* world = NULL;
    const char* refs[kRefOptions] = {NULL, NULL, NULL};
    const char* size = NULL;
    const CommandOption options[] = {
        {"--world", &world, NULL}, {"--ref", &refs[0], NULL},
        {"--ref", &refs[1], NULL}, {"--ref", &refs[2], NULL},
        {"--size", &size, NULL},   {"--out", &command->outPath, NULL},
        {"--reset", NULL, &command->reset},
    };
    const char* const operandNames[] = {"picture"};
    CommandSyntax syntax = {"map", options, (int)(sizeof options / sizeof options[0]),
                            operandNames, 1, "more than one picture given", PrintMapHelp};
    // --reset takes no picture: the command line is read again without one.
    for (int i = 0; i < argc && strcmp(argv[i], "--") != 0; i++) {
        if (strcmp(argv[i], "--reset") == 0) {
            syntax.operandCount = 0;
            syntax.tooManyOperands = "--reset takes no picture";
        }
    }
    int status = ParseCommandLine(&syntax, argc, argv, &command->picturePath);
    if (status >= 0) {
        return status;
    }
    if (command->reset) {
        if (world != NULL || refs[0] != NULL || size != NULL || command->outPath != NULL) {
            return UsageError("map: %s", "--reset takes no other option");
        }
        return -1;
    }

    MapImportRequest* request = &command->request;
    request->source = kCalibrateAsSquare;
    if (world != NULL && refs[0] != NULL) {
        return UsageError("map: %s", "--world and --ref cannot be given together");
    }
    if (world != NULL) {
        if (!ParseWorld(world, &request->world)) {
            return UsageError("map: --world '%s' is not LEFT,BOTTOM,RIGHT,TOP, such as "
                              "-2048,-2048,2048,2048",
                              world);
        }
        CalibrationResult check = CheckWorldRect(&request->world);
        if (check != kCalibrated) {
            return UsageError("map: %s", CalibrationMessage(check));
        }
        request->source = kCalibrateByWorld;
    }
    if (refs[2] != NULL) {
        return UsageError("map: %s", "more than two --ref points given");
    }
    if (refs[0] != NULL && refs[1] == NULL) {
        return UsageError("map: %s", "--ref needs two points: --ref PX,PY=WX,WY --ref PX,PY=WX,WY");
    }
    if (refs[0] != NULL) {
        for (int i = 0; i < 2; i++) {
            if (!ParseReference(refs[i], &request->references[i])) {
                return UsageError("map: --ref '%s' is not PX,PY=WX,WY, such as "
                                  "120.5,80=-2048,2048",
                                  refs[i]);
            }
        }
        CalibrationResult check = CheckReferences(request->references);
        if (check != kCalibrated) {
            return UsageError("map: %s", CalibrationMessage(check));
        }
        request->source = kCalibrateByReferences;
    }
    if (size != NULL) {
        if (strcmp(size, "2048") == 0) {
            request->side = kSmallMapSide;
        } else if (strcmp(size, "4096") == 0) {
            request->side = kLargeMapSide;
        } else {
            return UsageError("map: size '%s' is not 2048 or 4096", size);
        }
    }
    return -1;
}

// Why the system refused to remove a file, in the program's words.
static const char* RemoveMessage(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "not allowed to remove it";
    case ERROR_PATH_NOT_FOUND:
        return "its folder cannot be reached";
    default:
        return "it cannot be removed";
    }
}

static int ResetUserMap(void)
{
    char path[kPicturePathSize];
    if (!GetUserMapPath(path, sizeof path)) {
        printf("no map of your own to remove: the system names no folder for your files\n");
        return FinishStandardOutput();
    }
    if (!DeleteFileA(path)) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            printf("no map of your own to remove (%s)\n", path);
            return FinishStandardOutput();
        }
        fprintf(stderr, "hm-package-tool: %s: %s; your map is as it was\n", path,
                RemoveMessage(error));
        return 1;
    }
    printf("removed your map %s: the viewer shows its own map again\n", path);
    return FinishStandardOutput();
}

// A map in the working directory comes before the user's own: say so, so
// that a viewer started here is not a surprise.
static void PrintWhatComesFirst(const char* userMap)
{
    char path[kPicturePathSize];
    if (LocateProgramPicture(kUserMapName, path, sizeof path) && !IsSameFile(path, userMap)) {
        printf("note: a viewer started in this folder shows %s first, as a map in the\n"
               "      folder it starts in comes before your own\n",
               path);
    }
}

static void PrintImported(const MapCommand* command, const MapImport* import, const char* outPath)
{
    WorldRect shown = PictureWorldRect(&import->used, import->pictureWidth, import->pictureHeight);
    printf("map: %s\n", outPath);
    printf("size: %d x %d pixels over world -2048 to +2048\n", import->side, import->side);
    printf("picture: %s, %d x %d pixels, showing world x %g to %g, y %g to %g\n",
           command->picturePath, import->pictureWidth, import->pictureHeight, shown.left,
           shown.right, shown.bottom, shown.top);
}

int RunMapCommand(int argc, char** argv)
{
    MapCommand command;
    int status = ParseMapCommand(argc, argv, &command);
    if (status >= 0) {
        return status;
    }
    if (command.reset) {
        return ResetUserMap();
    }

    char userMap[kPicturePathSize];
    const char* outPath = command.outPath;
    if (outPath == NULL) {
        if (!GetUserMapPath(userMap, sizeof userMap)) {
            fprintf(stderr, "hm-package-tool: map: %s; nothing was written\n", kNoUserFolder);
            return 1;
        }
        outPath = userMap;
    }
    if (IsSameFile(outPath, command.picturePath)) {
        fprintf(stderr, "hm-package-tool: %s: this is the picture read by map; nothing was written\n",
                outPath);
        return 1;
    }

    MapImport import;
    if (!ImportMapPicture(command.picturePath, &command.request, &import)) {
        char why[512];
        DescribeMapImportFailure(&import, why, sizeof why);
        fprintf(stderr, "hm-package-tool: %s: %s; nothing was written\n", command.picturePath,
                why);
        return 1;
    }
    // The user's folder is made only for a map that is ready to go in it.
    char folder[kPicturePathSize];
    if (command.outPath == NULL && !MakeUserFolder(folder, sizeof folder)) {
        fprintf(stderr, "hm-package-tool: map: %s; nothing was written\n", kNoUserFolder);
        FreeMapImport(&import);
        return 1;
    }
    FileWriteResult written = ReplaceFileContents(outPath, import.bmp, import.bmpSize);
    if (written != kFileWritten) {
        fprintf(stderr, "hm-package-tool: %s: %s; nothing was written%s\n", outPath,
                FileWriteMessage(written),
                command.outPath == NULL ? ", and your map is as it was" : "");
        FreeMapImport(&import);
        return 1;
    }
    PrintImported(&command, &import, outPath);
    FreeMapImport(&import);
    if (command.outPath == NULL) {
        PrintWhatComesFirst(outPath);
    }
    return FinishStandardOutput();
}
