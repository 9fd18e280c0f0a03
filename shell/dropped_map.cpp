// The dropped picture's way to the screen: the import that the tool's map
// command uses, run off the window's thread; then, on the window's thread,
// the user's map written whole or not at all and the texture replaced from
// that file with the viewer's own loader, so what is shown is what the next
// start will load.
#include "shell/dropped_map.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "state/viewer_box.h"
#include "state/viewer_state.h"
#include "image/find_picture.h"
#include "image/import_map.h"
#include "image/user_folder.h"
#include "render/render.h"
#include "platform/file_access.h"
#include "shell/map_watch.h"
#include "shell/viewer_messages.h"

// One import: made on the window's thread, run on its own, given back.
struct MapImportJob {
    char path[MAX_PATH];
    MapImportRequest request;
    MapImport import;
    int imported;
    HWND window;
};

static void FreeMapImportJob(MapImportJob* job)
{
    if (job->imported) {
        FreeMapImport(&job->import);
    }
    free(job);
}

static void ShowMapError(const char* text)
{
    ShowViewerBox(text, "Error");
}

// The map's side for the drop: chosen by the picture, but never larger than
// the graphics driver can show.
static int SideForDrop(void)
{
    return LargestTextureSide() < kLargeMapSide ? kSmallMapSide : 0;
}

static DWORD WINAPI RunMapImport(LPVOID argument)
{
    MapImportJob* job = (MapImportJob*)argument;
    job->imported = ImportMapPicture(job->path, &job->request, &job->import);
    if (!PostMessageA(job->window, kMapImportedMessage, 0, (LPARAM)job)) {
        FreeMapImportJob(job);  // the window is gone: nobody will take it
    }
    return 0;
}

static void StartMapImport(DroppedMapRecord* record, const char* path, HWND window)
{
    MapImportJob* job = (MapImportJob*)calloc(1, sizeof(MapImportJob));
    HANDLE thread = NULL;
    if (job != NULL) {
        snprintf(job->path, sizeof job->path, "%s", path);
        job->request.source = kCalibrateAsSquare;
        job->request.side = SideForDrop();
        job->window = window;
        thread = CreateThread(NULL, 0, RunMapImport, job, 0, NULL);
    }
    if (thread == NULL) {
        free(job);
        char text[512];
        snprintf(text, sizeof text, "The picture %.260s cannot become the map:\nthere is not "
                 "enough memory to read it now.", path);
        ShowMapError(text);
        return;
    }
    CloseHandle(thread);
    record->importing = job;
}

void ImportDroppedMap(DroppedMapRecord* record, const char* path, HWND window)
{
    if (record->importing != NULL) {
        snprintf(record->waiting, sizeof record->waiting, "%s", path);
        return;
    }
    StartMapImport(record, path, window);
}

// The imported map saved as the user's own and shown; every failure is
// told in one box.
static void ShowImportedMap(MapImportJob* job)
{
    char text[1024];
    if (!job->imported) {
        char why[512];
        DescribeMapImportFailure(&job->import, why, sizeof why);
        snprintf(text, sizeof text, "The picture %.260s cannot become the map:\n%s.", job->path,
                 why);
        ShowMapError(text);
        return;
    }
    char folder[kPicturePathSize];
    char mapPath[kPicturePathSize];
    if (!MakeUserFolder(folder, sizeof folder) || !GetUserMapPath(mapPath, sizeof mapPath)) {
        ShowMapError("The picture cannot become the map:\nthere is no folder for your own files "
                     "that can be used.");
        return;
    }
    FileWriteResult written = ReplaceFileContents(mapPath, job->import.bmp, job->import.bmpSize);
    if (written != kFileWritten) {
        snprintf(text, sizeof text,
                 "The picture cannot become the map:\n%.260s cannot be written: %s.", mapPath,
                 FileWriteMessage(written));
        ShowMapError(text);
        return;
    }
    // The loader's own box for a map it cannot read counts as a box too.
    BeginModalWork();
    MapTextureResult shown = ReplaceMapTexture(mapPath);
    EndModalWork();
    NoteShownMap(&g_state.mapWatch, mapPath);
    if (shown == kMapTextureRefusedByGl) {
        snprintf(text, sizeof text,
                 "The map was saved as %.260s,\nbut the graphics driver cannot show it now.",
                 mapPath);
        ShowMapError(text);
    }
}

void TakeImportedMap(DroppedMapRecord* record, LPARAM import, HWND window)
{
    MapImportJob* job = (MapImportJob*)import;
    if (job == NULL) {
        return;
    }
    if (record->importing == job) {
        record->importing = NULL;
    }
    // A picture dropped meanwhile supersedes this one: only the last shows.
    if (record->waiting[0] == '\0') {
        ShowImportedMap(job);
    }
    FreeMapImportJob(job);
    if (record->importing == NULL && record->waiting[0] != '\0') {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%s", record->waiting);
        record->waiting[0] = '\0';
        StartMapImport(record, path, window);
    }
}
