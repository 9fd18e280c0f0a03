/*
 * Holds the ghosts of collected packages together with the time they began to show. NotePickups
 * replaces them, ExpirePickups drops them after kPickupShownMilliseconds, and ForgetPickups frees
 * them.
 */
#include "guide/note_pickups.h"

#include <stdlib.h>

void ForgetPickups(PickupRecord* pickups)
{
    free(pickups->ghosts.entries);
    pickups->ghosts.entries = NULL;
    pickups->ghosts.packageCount = 0;
    pickups->ghosts.capacity = 0;
}

void NotePickups(PickupRecord* pickups, const PackageList* before, const PackageDiff* diff,
                 uint32_t nowMs)
{
    ForgetPickups(pickups);
    if (diff->collectedCount == 0 || !CollectedPackages(before, diff, &pickups->ghosts)) {
        return;
    }
    pickups->startMs = nowMs;
}

void ExpirePickups(PickupRecord* pickups, uint32_t nowMs)
{
    if (pickups->ghosts.packageCount > 0 &&
        (uint32_t)(nowMs - pickups->startMs) >= kPickupShownMilliseconds) {
        ForgetPickups(pickups);
    }
}
