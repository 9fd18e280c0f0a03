// Follows the open savegame while the game writes it: a check of the file's
// stamp on every tick of the viewer's timer, and a quiet read once a change
// has settled.
#ifndef HM_SAVEGAME_FOLLOW_SAVEGAME_H
#define HM_SAVEGAME_FOLLOW_SAVEGAME_H

#include "savegame/package_list.h"
#include "platform/win32.h"

// What the file system tells of the savegame without reading it: whether a
// file is there, its size and its last write. A folder counts as no file.
struct SavegameStamp {
    int present;
    DWORD sizeHigh;
    DWORD sizeLow;
    FILETIME lastWrite;
};

// The follower's memory, kept in the viewer's state record.
struct SavegameFollow {
    SavegameStamp handled;  // the stamp the shown list was read at (or tried)
    SavegameStamp pending;  // a stamp that differs from it, seen on one check
    int hasPending;
    int retryRead;  // the file at `handled` could not be opened: try again
};

// Timer period of the checks, in milliseconds: a finished save is shown
// within two periods plus the read.
const unsigned kFollowPeriodMilliseconds = 250;

// Stamps the savegame at `path`.
SavegameStamp QuerySavegameStamp(const char* path);

// 1 when the two stamps tell of the same file as it was: both absent, or
// both present with the same size and last write.
int SameSavegameStamp(const SavegameStamp* a, const SavegameStamp* b);

// Takes the savegame at `path` as it is now as the one shown. Called just
// before a chosen savegame is read, so that a write that comes during the
// read is still noticed.
void StartFollowingSavegame(SavegameFollow* follow, const char* path);

// The same with a stamp taken already: the one taken just before the
// savegame shown was read.
void FollowSavegameFrom(SavegameFollow* follow, const SavegameStamp* stamp);

// One check of the savegame at `path`, whose packages are shown from
// *packages. When the stamp has changed and then stayed the same for one
// further check, the savegame is read again quietly; a complete read
// replaces *packages, anything else leaves it. A damaged file is tried again
// on its next change; one that could not be opened (no permission for a
// moment) on every check until it opens or changes, one read per check at
// most. Returns 1 when the list was replaced; the list it replaced is then
// handed to *previous (the caller's to free) when previous is not NULL, and
// released otherwise.
int FollowSavegame(SavegameFollow* follow, const char* path, PackageList* packages,
                   PackageList* previous);

// 1 when the last look at the followed path found no file there (deleted,
// or not written yet); 0 while one is there.
int FollowedSavegameGone(const SavegameFollow* follow);

#endif
