// The map shown follows its file: the user's own map written by the tool or
// by another viewer's drop, or taken away (`map --reset`), shows within a
// second, as the start would find it; a new picture that cannot be read
// leaves the map shown as it was.
#ifndef HM_SHELL_MAP_WATCH_H
#define HM_SHELL_MAP_WATCH_H

#include "state/info_records.h"
#include "platform/win32.h"

// Timer of the window that looks at the map's file.
const unsigned kMapWatchTimerId = 2;
const unsigned kMapWatchPeriodMilliseconds = 400;

// Takes the map shown now as found where the start finds it, and starts
// looking at its file.
void StartMapWatch(MapWatchRecord* watch, HWND window);

// The map at `path` was just shown by the viewer itself (a dropped
// picture): it is not loaded again when its file is looked at.
void NoteShownMap(MapWatchRecord* watch, const char* path);

// One look: the picture the start would show now is loaded once the change
// has stayed the same for one further look. Returns 1 when the map shown
// was replaced.
int CheckShownMap(MapWatchRecord* watch);

#endif
