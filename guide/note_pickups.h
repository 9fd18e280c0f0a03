// Confirming a pickup: when the followed savegame is read again, the
// packages it no longer has are shown for a while as fading ghosts and
// counted in the side panel. The comparison is the one of the tool's diff.
#ifndef HM_GUIDE_NOTE_PICKUPS_H
#define HM_GUIDE_NOTE_PICKUPS_H

#include "guide/guide_records.h"
#include "savegame/package_diff.h"

// Takes the packages of `before` that the new list no longer has (`diff`,
// from `before` to the new list) as the ghosts shown from `nowMs` on, in
// place of any shown before. Packages that appear only in the new list add
// nothing: they simply show.
void NotePickups(PickupRecord* pickups, const PackageList* before, const PackageDiff* diff,
                 uint32_t nowMs);

// Releases the ghosts and their count at once: another savegame is shown.
void ForgetPickups(PickupRecord* pickups);

// Releases the ghosts once they have been shown their time.
void ExpirePickups(PickupRecord* pickups, uint32_t nowMs);

#endif
