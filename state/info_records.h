// The records of what the viewer shows beyond the classic view: the
// information layer, the user's pin and the confirmation of a pickup. The
// state record holds one of each; functions that work on them take a
// pointer to their own record.
#ifndef HM_STATE_INFO_RECORDS_H
#define HM_STATE_INFO_RECORDS_H

#include "guide/guide_records.h"
#include "savegame/follow_savegame.h"
#include "savegame/package_list.h"
#include "platform/win32.h"

// The information layer: the position under the pointer, the package
// under it, and the packages nearest to the pin or the view's centre.
struct InfoLayer {
    int on;
};

// The route through the packages left: planned when it is switched on, when
// packages appear, when the pin moves or another savegame is opened; kept in
// its order while packages are collected. The frame draws the stored order.
// Planning runs off the window's thread; the newest request's plan is the
// one that is shown, and one asked for meanwhile replaces it.
struct RoutePlanJob;
struct RouteRecord {
    int on;
    int* order;  // indices into the package list, in visiting order
    int count;
    unsigned generation;   // of the newest plan asked for
    RoutePlanJob* planning;  // the newest plan in flight, or NULL
    int heightFilter;      // the heights it goes through (HeightFilter)
};

// A picture dropped onto the window is decoded off the window's thread.
// One at a time: a picture dropped meanwhile waits, and only the last one
// dropped is shown.
struct MapImportJob;
struct DroppedMapRecord {
    MapImportJob* importing;  // the import in flight, or NULL
    char waiting[MAX_PATH];   // the picture dropped meanwhile, or empty
};

// The map picture shown, as the file system told of it when it was loaded:
// a map the tool writes or takes away while the viewer runs, or another
// viewer's drop, is shown once its file has settled.
const int kMapWatchPathSize = 4096;
struct MapWatchRecord {
    int started;
    char path[kMapWatchPathSize];  // where the map shown was found, or empty
    SavegameStamp stamp;           // its file then
    int hasPending;                // a change seen on one check
    char pendingPath[kMapWatchPathSize];
    SavegameStamp pending;
};

#endif
