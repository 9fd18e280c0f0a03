// The player's mode's window stays where it was put: its place, client size
// and maximised state, and its view, kept at the end and given back at the
// next start, inside the screens that exist then. The classic view keeps
// its start: the corner of the screen, 640 x 480, the whole map.
#ifndef HM_SHELL_WINDOW_PLACE_H
#define HM_SHELL_WINDOW_PLACE_H

#include "platform/win32.h"
#include "state/player_records.h"

// Where a new window goes: x, y and the client size. The kept place when
// the player's mode is on and one was kept (moved inside the screens
// `screen` covers, and no larger than they are), else the classic start.
// Returns 1 when the window is to be maximised.
struct NewWindowPlace {
    int x;
    int y;
    int clientWidth;
    int clientHeight;
    int maximised;
};
NewWindowPlace PlaceNewWindow(const WindowPlace* kept, int playerMode, int classicWidth,
                              int classicHeight, const RECT* screen);

// The screens as the system tells them now.
RECT ScreensNow(void);

// The view kept with the place, given back to the state (the player's mode
// only; within the view's limits).
void RestoreKeptView(void);

// Keeps where the player's mode's window and view are now in the settings;
// nothing in the classic view or once kept. Called when the window ends.
void KeepWindowPlace(HWND hWnd);

#endif
