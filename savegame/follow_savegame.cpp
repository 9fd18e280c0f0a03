// The follower of the open savegame. The game may rewrite the file in place
// or write a new one and rename it over the old; the path is stamped anew
// on every check, so both are seen. Reads are quiet: while the game writes,
// a file may be missing, half-written or damaged for a moment, and the
// user must never see a box or lose a marker for that.
#include "savegame/follow_savegame.h"

#include <string.h>

#include "savegame/load_savegame.h"

SavegameStamp QuerySavegameStamp(const char* path)
{
    SavegameStamp stamp;
    memset(&stamp, 0, sizeof stamp);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path[0] == '\0' || !GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return stamp;
    }
    stamp.present = 1;
    stamp.sizeHigh = data.nFileSizeHigh;
    stamp.sizeLow = data.nFileSizeLow;
    stamp.lastWrite = data.ftLastWriteTime;
    return stamp;
}

int SameSavegameStamp(const SavegameStamp* a, const SavegameStamp* b)
{
    if (a->present != b->present) {
        return 0;
    }
    return !a->present ||
           (a->sizeHigh == b->sizeHigh && a->sizeLow == b->sizeLow &&
            a->lastWrite.dwLowDateTime == b->lastWrite.dwLowDateTime &&
            a->lastWrite.dwHighDateTime == b->lastWrite.dwHighDateTime);
}

void StartFollowingSavegame(SavegameFollow* follow, const char* path)
{
    SavegameStamp stamp = QuerySavegameStamp(path);
    FollowSavegameFrom(follow, &stamp);
}

void FollowSavegameFrom(SavegameFollow* follow, const SavegameStamp* stamp)
{
    follow->handled = *stamp;
    follow->hasPending = 0;
    follow->retryRead = 0;
}

// Reads the savegame quietly into *packages; remembers whether a failure
// to open it is worth trying again without a change of the file.
static int ReadFollowed(SavegameFollow* follow, const char* path, PackageList* packages,
                        PackageList* previous)
{
    PackageList list;
    SavegameReadResult result = ReadSavegame(path, &list);
    follow->retryRead = result == kSavegameOpenFailed;
    if (result != kSavegameRead) {
        return 0;
    }
    if (previous != NULL) {
        *previous = *packages;
        *packages = list;
        return 1;
    }
    ReplacePackages(packages, &list);
    return 1;
}

int FollowSavegame(SavegameFollow* follow, const char* path, PackageList* packages,
                   PackageList* previous)
{
    if (path[0] == '\0') {
        return 0;
    }
    SavegameStamp now = QuerySavegameStamp(path);
    if (SameSavegameStamp(&now, &follow->handled)) {
        follow->hasPending = 0;
        if (follow->retryRead && now.present) {
            return ReadFollowed(follow, path, packages, previous);
        }
        return 0;
    }
    if (!follow->hasPending || !SameSavegameStamp(&now, &follow->pending)) {
        // Changed since the last check: the game may still be writing.
        follow->pending = now;
        follow->hasPending = 1;
        return 0;
    }
    // The same changed stamp twice: the write has settled.
    follow->handled = now;
    follow->hasPending = 0;
    follow->retryRead = 0;
    if (!now.present) {
        return 0;  // gone; the markers stay until it is back
    }
    return ReadFollowed(follow, path, packages, previous);
}

int FollowedSavegameGone(const SavegameFollow* follow)
{
    const SavegameStamp* last = follow->hasPending ? &follow->pending : &follow->handled;
    return !last->present;
}
