// What happens to the viewer, each event with one owner that decides
// everything that follows from it: what is shown, the route, the ghosts of
// collected packages, the title, the follower and what is remembered for
// the next start. The places that notice an event (the window procedure,
// the input step, the entry) call its owner here and decide nothing else.
#ifndef HM_SHELL_VIEWER_EVENTS_H
#define HM_SHELL_VIEWER_EVENTS_H

#include "platform/win32.h"

// Timer of the window that checks the followed savegame for a new save.
const unsigned kFollowTimerId = 1;

// A savegame the user named: chosen in the open dialog, named on the
// command line or dropped. It is read with the reader's box on failure, and
// a failure changes nothing else: what is shown, followed, named in the
// title and remembered stays. Once read, it is shown and followed; the
// previous savegame's ghosts go, and a route shown is planned through it.
// Returns 1 when it was shown. A path that does not fit is reported as a
// savegame that cannot be opened.
int OpenNamedSavegame(const char* path);

// The player's mode's start: the savegame followed last, quietly. When it
// cannot be read the panel says it is missing, and it is followed until it
// can be.
void ReopenLastSavegame(void);

// One tick of the follower's timer: a new save of the followed savegame is
// shown, its collected packages confirmed as ghosts, the route carried.
void CheckFollowedSavegame(void);

// The first file of a drop onto the window: a picture becomes the map,
// anything else is opened as a savegame. While a box or dialog is up the
// drop is finished at once and ignored.
void OpenDroppedFile(HDROP drop);

// A click at client pixel (x, y): on a line of the nearest list in the
// side panel, the view goes to that package.
void PanelClicked(int x, int y);

// The pin was placed, moved or taken away.
void PinChanged(void);

// The keys beyond the classic view switch these.
void SwitchInfoLayer(void);
void SwitchRoute(void);
void SwitchKeepAbove(void);
void SwitchPlayerMode(void);
// 'F': the next height filter (all, low, middle, high); the route is planned
// again through the heights it keeps.
void SwitchHeightFilter(void);

// Work done off the window's thread has ended (the lParam of its message).
void RoutePlanArrived(LPARAM plan);
void MapImportArrived(LPARAM import);

// The window's title: the viewer's own, and the file name of the savegame
// at `path` while one is shown (path not empty).
void ShowSavegameInTitle(HWND hWnd, const char* path);

#endif
