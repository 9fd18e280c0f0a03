// The records the player's guides work on: the user's pin and the packages
// just collected. The viewer's state holds one of each; the guides take a
// pointer to their own record and nothing else of the viewer.
#ifndef HM_GUIDE_GUIDE_RECORDS_H
#define HM_GUIDE_GUIDE_RECORDS_H

#include <cstdint>

#include "savegame/package_list.h"

// "You are here": a world position the user chose. It is the user's, not
// the savegame's: it stays when another savegame is opened.
struct PinRecord {
    int set;
    float x;
    float y;
};

// How long a collected package shows as a fading ghost, and the panel says
// how many were collected. Milliseconds of the clock the viewer draws by,
// which wraps at 32 bits as the window system's does.
const uint32_t kPickupShownMilliseconds = 5000;

// The packages that left the followed savegame at its last reload.
struct PickupRecord {
    PackageList ghosts;  // no entries while there is nothing to show
    uint32_t startMs;    // the clock when they left
};

#endif
