// The player's mode: whether it is on, and the savegame it follows, which
// it opens again at the next start.
#ifndef HM_STATE_PLAYER_RECORDS_H
#define HM_STATE_PLAYER_RECORDS_H

#include "platform/win32.h"

// Where the player's mode left its window and its view, to put them back
// at the next start.
struct WindowPlace {
    int kept;
    int x, y;           // the window's corner, as GetWindowRect gives it
    int width, height;  // its client size
    int maximised;
    int viewKept;
    float viewX, viewY;  // the world position at the view's middle
    float zoom;
};

struct PlayerMode {
    int on;
    // The mode the settings keep for the next start: 'M' changes it, a
    // choice made for one start (--mode) does not.
    int kept;
    char lastSavegame[MAX_PATH];  // the savegame followed last, or empty
    // The savegame followed last could not be read at start: the panel says
    // so, and it is followed quietly until it can be.
    int lastMissing;
    WindowPlace place;
};

#endif
