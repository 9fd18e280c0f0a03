// The dropped picture's way to the screen: the import that the tool's map
// command uses, the user's map written whole or not at all, then the
// texture replaced from that file with the viewer's own loader, so what is
// shown is what the next start will load.
#include "shell/dropped_map.h"

#include <stdio.h>

#include "core/viewer_state.h"
#include "image/find_picture.h"
#include "image/import_map.h"
#include "image/user_folder.h"
#include "render/render.h"
#include "shell/platform/file_access.h"
#include "shell/platform/win32.h"

static void ShowMapError(const char* text)
{
    // Drops onto the window and the follower's checks wait while it is up.
    g_state.dialogUp++;
    MessageBoxA(g_state.hWnd, text, "Error", MB_OK);
    g_state.dialogUp--;
}

// The map's side for the drop: chosen by the picture, but never larger than
// the graphics driver can show.
static int SideForDrop(void)
{
    return LargestTextureSide() < kLargeMapSide ? kSmallMapSide : 0;
}

void ImportDroppedMap(const char* path)
{
    char text[1024];
    MapImportRequest request = {};
    request.source = kCalibrateAsSquare;
    request.side = SideForDrop();
    MapImport import;
    if (!ImportMapPicture(path, &request, &import)) {
        char why[512];
        DescribeMapImportFailure(&import, why, sizeof why);
        snprintf(text, sizeof text, "The picture %.260s cannot become the map:\n%s.", path, why);
        ShowMapError(text);
        return;
    }
    char folder[kPicturePathSize];
    char mapPath[kPicturePathSize];
    if (!MakeUserFolder(folder, sizeof folder) || !GetUserMapPath(mapPath, sizeof mapPath)) {
        FreeMapImport(&import);
        ShowMapError("The picture cannot become the map:\nthere is no folder for your own files "
                     "that can be used.");
        return;
    }
    FileWriteResult written = ReplaceFileContents(mapPath, import.bmp, import.bmpSize);
    FreeMapImport(&import);
    if (written != kFileWritten) {
        snprintf(text, sizeof text,
                 "The picture cannot become the map:\n%.260s cannot be written: %s.", mapPath,
                 FileWriteMessage(written));
        ShowMapError(text);
        return;
    }
    // A map the loader cannot read has had the loader's box.
    if (ReplaceMapTexture(mapPath) == kMapTextureRefusedByGl) {
        snprintf(text, sizeof text,
                 "The map was saved as %.260s,\nbut the graphics driver cannot show it now.",
                 mapPath);
        ShowMapError(text);
    }
}
