#include "shell/map_watch.h"

#include <stdio.h>
#include <string.h>

#include "image/find_picture.h"
#include "render/render.h"
#include "state/viewer_box.h"

static const char kMapName[] = "HMmap.bmp";

// Where the start would find the map now, and its file; an empty path when
// no place holds one.
static void LookForMap(char* path, size_t size, SavegameStamp* stamp)
{
    memset(stamp, 0, sizeof *stamp);
    if (!LocateProgramPicture(kMapName, path, size)) {
        path[0] = '\0';
        return;
    }
    *stamp = QuerySavegameStamp(path);
}

void StartMapWatch(MapWatchRecord* watch, HWND window)
{
    LookForMap(watch->path, sizeof watch->path, &watch->stamp);
    watch->hasPending = 0;
    watch->started = 1;
    SetTimer(window, kMapWatchTimerId, kMapWatchPeriodMilliseconds, NULL);
}

void NoteShownMap(MapWatchRecord* watch, const char* path)
{
    snprintf(watch->path, sizeof watch->path, "%s", path);
    watch->stamp = QuerySavegameStamp(path);
    watch->hasPending = 0;
}

int CheckShownMap(MapWatchRecord* watch)
{
    if (!watch->started || ModalWorkUnderway()) {
        return 0;
    }
    char path[kMapWatchPathSize];
    SavegameStamp stamp;
    LookForMap(path, sizeof path, &stamp);
    if (strcmp(path, watch->path) == 0 && SameSavegameStamp(&stamp, &watch->stamp)) {
        watch->hasPending = 0;
        return 0;
    }
    if (!watch->hasPending || strcmp(path, watch->pendingPath) != 0 ||
        !SameSavegameStamp(&stamp, &watch->pending)) {
        // Changed since the last look: the tool may still be writing it.
        snprintf(watch->pendingPath, sizeof watch->pendingPath, "%s", path);
        watch->pending = stamp;
        watch->hasPending = 1;
        return 0;
    }
    // Settled. It is taken as seen even when it cannot be shown, so that a
    // picture the loader refused is tried again on its next change only.
    snprintf(watch->path, sizeof watch->path, "%s", path);
    watch->stamp = stamp;
    watch->hasPending = 0;
    if (path[0] == '\0' || !stamp.present) {
        return 0;  // no map anywhere now: the one shown stays
    }
    return ReplaceMapTexture(path) == kMapTextureReplaced;
}
