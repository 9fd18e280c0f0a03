// The player's mode: whether it is on, and the savegame it follows, which
// it opens again at the next start.
#ifndef HM_CORE_PLAYER_RECORDS_H
#define HM_CORE_PLAYER_RECORDS_H

#include "shell/platform/win32.h"

struct PlayerMode {
    int on;
    char lastSavegame[MAX_PATH];  // the savegame followed last, or empty
};

#endif
