/*
 * Keeps a copy of the packages a reload collected, with the time they were noted, and frees that
 * copy once kPickupShownMilliseconds have passed.
 */
#include "shell/note_pickups.h"

#include <stdlib.h>

void ForgetPickups(PickupRecord* pickups)
{
    free(pickups->ghosts.entries);
    pickups->ghosts.entries = NULL;
    pickups->ghosts.packageCount = 0;
    pickups->ghosts.capacity = 0;
}

void NotePickups(PickupRecord* pickups, const PackageList* before, const PackageDiff* diff,
                 DWORD nowMs)
{
    // Earlier ghosts are released first, so an empty diff or a failed allocation leaves none
    // shown.
    ForgetPickups(pickups);
    if (diff->collectedCount == 0) {
        return;
    }
    PackageEntry* ghosts = (PackageEntry*)malloc((size_t)diff->collectedCount * sizeof(PackageEntry));
    if (ghosts == NULL) {
        return;
    }
    for (int i = 0; i < diff->collectedCount; i++) {
        ghosts[i] = before->entries[diff->collected[i]];
    }
    pickups->ghosts.entries = ghosts;
    pickups->ghosts.packageCount = diff->collectedCount;
    pickups->ghosts.capacity = diff->collectedCount;
    pickups->startMs = nowMs;
}

void ExpirePickups(PickupRecord* pickups, DWORD nowMs)
{
    // The unsigned difference stays right across the clock's wrap: a start of 0xFFFFFF00 and a now
    // of 0x100 give 512.
    if (pickups->ghosts.packageCount > 0 &&
        (DWORD)(nowMs - pickups->startMs) >= kPickupShownMilliseconds) {
        ForgetPickups(pickups);
    }
}
