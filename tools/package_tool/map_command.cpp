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

#include "image/find_picture.h"
#include "image/import_map.h"
#include "image/user_folder.h"
#include "platform/file_access.h"
#include "platform/win32.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"

static const char kNoUserFolder[] =
    "there is no folder for your own files that can be used (on Linux $XDG_DATA_HOME or "
    "~/.local/share, on Windows %LOCALAPPDATA%)";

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
    printf("a viewer running now shows it within a second\n");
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

static void PrintImported(const MapCommandLine* command, const MapImport* import, const char* outPath)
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
    MapCommandLine command;
    CommandLineFault fault;
    CommandLineResult read = ParseMapCommandLine(argc, argv, &command, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintMapHelp);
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
    if (command.outPath == NULL) {
        printf("a viewer running now shows it within a second\n");
    }
    FreeMapImport(&import);
    if (command.outPath == NULL) {
        PrintWhatComesFirst(outPath);
    }
    return FinishStandardOutput();
}
