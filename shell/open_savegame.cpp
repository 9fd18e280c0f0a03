#include "shell/open_savegame.h"

#include <stdio.h>
#include <string.h>

#include "core/viewer_state.h"
#include "core/win_main.h"
#include "savegame/follow_savegame.h"
#include "savegame/load_savegame.h"

void OpenChosenSavegame(void)
{
    StartFollowingSavegame();
    LoadSavegame();
    ShowSavegameInTitle();
    SetTimer(g_state.hWnd, kFollowTimerId, kFollowPeriodMilliseconds, NULL);
}

void OpenSavegamePath(const char* path)
{
    if (strlen(path) >= sizeof g_state.savegamePath) {
        ShowSavegameError(kSavegameOpenFailed);
        return;
    }
    strcpy(g_state.savegamePath, path);
    OpenChosenSavegame();
}

void OpenDroppedSavegame(HDROP drop)
{
    char path[MAX_PATH];
    int usable = 0;
    int tooLong = 0;
    if (!g_state.dialogUp && DragQueryFileA(drop, 0xFFFFFFFFu, NULL, 0) > 0) {
        tooLong = DragQueryFileA(drop, 0, NULL, 0) >= sizeof path;
        usable = !tooLong && DragQueryFileA(drop, 0, path, sizeof path) > 0;
    }
    // The drop is finished before anything can show a box.
    DragFinish(drop);
    if (usable) {
        OpenSavegamePath(path);
    } else if (tooLong) {
        ShowSavegameError(kSavegameOpenFailed);
    }
}

// The file name is what follows the last separator; Windows paths may use
// either kind.
static const char* FileNameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; p++) {
        if (*p == '/' || *p == '\\') {
            name = p + 1;
        }
    }
    return name;
}

void ShowSavegameInTitle(void)
{
    char title[sizeof HM_VIEWER_TITLE + 3 + MAX_PATH];
    if (g_state.savegamePath[0] == '\0') {
        snprintf(title, sizeof title, "%s", HM_VIEWER_TITLE);
    } else {
        snprintf(title, sizeof title, "%s - %s", HM_VIEWER_TITLE, FileNameOf(g_state.savegamePath));
    }
    SetWindowTextA(g_state.hWnd, title);
}
