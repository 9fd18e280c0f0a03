// Opening a savegame that the user chose, by any way: the open dialog, the
// command line or a drop onto the window. Each ends in LoadSavegame, so a
// failure shows the reader's box, and from then on the savegame is followed.
// A picture dropped instead becomes the map (dropped_map.h).
#ifndef HM_SHELL_OPEN_SAVEGAME_H
#define HM_SHELL_OPEN_SAVEGAME_H

#include "savegame/follow_savegame.h"
#include "shell/platform/win32.h"

// Timer of the window that checks the open savegame for a new save.
const unsigned kFollowTimerId = 1;

// Reads the chosen savegame (its box on failure), names it in the title of
// hWnd and follows it with the window's timer. `path` is the viewer's
// savegame path, the one LoadSavegame reads.
void OpenChosenSavegame(HWND hWnd, SavegameFollow* follow, const char* path);

// In the player's mode, keeps `path` as the savegame to reopen at the next
// start.
void RememberFollowedSavegame(const char* path);

// The player's mode's start: opens the savegame followed last, quietly, when
// it is still there and can be read; nothing happens otherwise.
void ReopenLastSavegame(void);

// Stores `path` in g_state.savegamePath and opens it. A path that does not
// fit is reported as a savegame that cannot be opened, and nothing changes.
void OpenSavegamePath(const char* path);

// Opens the first file of a drop onto the window and finishes the drop: a
// picture (by its first bytes, or a name ending in ".tga") becomes the map,
// anything else is opened as a savegame. While the open dialog or a box is
// up the drop is ignored.
void OpenDroppedSavegame(HDROP drop);

// The window's title: the viewer's own, and the file name of the savegame
// at `path` while one is open (path not empty).
void ShowSavegameInTitle(HWND hWnd, const char* path);

#endif
