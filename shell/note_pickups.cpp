#include "shell/note_pickups.h"

#include <stdlib.h>

#include "savegame/package_diff.h"

static void ForgetGhosts(PickupRecord* pickups)
{
    free(pickups->ghosts.entries);
    pickups->ghosts.entries = NULL;
    pickups->ghosts.packageCount = 0;
    pickups->ghosts.capacity = 0;
}

void NotePickups(PickupRecord* pickups, const PackageList* before, const PackageList* after,
                 DWORD nowMs)
{
    ForgetGhosts(pickups);
    PackageDiff diff;
    if (!ComparePackages(before, after, &diff)) {
        return;
    }
    if (diff.collectedCount > 0) {
        PackageEntry* ghosts =
            (PackageEntry*)malloc((size_t)diff.collectedCount * sizeof(PackageEntry));
        if (ghosts != NULL) {
            for (int i = 0; i < diff.collectedCount; i++) {
                ghosts[i] = before->entries[diff.collected[i]];
            }
            pickups->ghosts.entries = ghosts;
            pickups->ghosts.packageCount = diff.collectedCount;
            pickups->ghosts.capacity = diff.collectedCount;
            pickups->startMs = nowMs;
        }
    }
    FreePackageDiff(&diff);
}

void ExpirePickups(PickupRecord* pickups, DWORD nowMs)
{
    if (pickups->ghosts.packageCount > 0 &&
        (DWORD)(nowMs - pickups->startMs) >= kPickupShownMilliseconds) {
        ForgetGhosts(pickups);
    }
}
