// Confirming a pickup: when the followed savegame is read again, the
// packages it no longer has are shown for a while as fading ghosts and
// counted in the side panel. The comparison is the one of the tool's diff.
#ifndef HM_SHELL_NOTE_PICKUPS_H
#define HM_SHELL_NOTE_PICKUPS_H

#include "core/info_records.h"

// Takes the packages of `before` that `after` no longer has as the ghosts
// shown from `nowMs` on, in place of any shown before. Packages that appear
// only in `after` add nothing: they simply show. When the comparison cannot
// be made (no memory), nothing is shown.
void NotePickups(PickupRecord* pickups, const PackageList* before, const PackageList* after,
                 DWORD nowMs);

// Releases the ghosts once they have been shown their time.
void ExpirePickups(PickupRecord* pickups, DWORD nowMs);

#endif
