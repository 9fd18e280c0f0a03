#include "shell/open_savegame.h"

#include <stdio.h>
#include <string.h>

#include "core/viewer_state.h"
#include "image/picture_signature.h"
#include "savegame/follow_savegame.h"
#include "savegame/load_savegame.h"
#include "shell/dropped_map.h"
#include "shell/remember_settings.h"
#include "shell/viewer_route.h"

// Another savegame's packages: a route shown is planned through them.
static void RouteNewPackages(void)
{
    if (g_state.route.on) {
        PlanViewerRoute(&g_state.route, &g_state.packages, &g_state.pin);
    }
}

void OpenChosenSavegame(HWND hWnd, SavegameFollow* follow, const char* path)
{
    StartFollowingSavegame(follow, path);
    LoadSavegame();
    RouteNewPackages();
    ShowSavegameInTitle(hWnd, path);
    SetTimer(hWnd, kFollowTimerId, kFollowPeriodMilliseconds, NULL);
    RememberFollowedSavegame(path);
}

void RememberFollowedSavegame(const char* path)
{
    // Only the player's mode reopens it, and the classic viewer writes no
    // file the user did not ask for.
    if (!g_state.player.on || strcmp(g_state.player.lastSavegame, path) == 0) {
        return;
    }
    snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s", path);
    RememberSettings();
}

void ReopenLastSavegame(void)
{
    const char* path = g_state.player.lastSavegame;
    if (path[0] == '\0' || strlen(path) >= sizeof g_state.savegamePath) {
        return;
    }
    // Quietly: a savegame that is gone, or cannot be read now, is no reason
    // for a box at start.
    PackageList list;
    if (ReadSavegame(path, &list) != kSavegameRead) {
        return;
    }
    strcpy(g_state.savegamePath, path);
    StartFollowingSavegame(&g_state.follow, g_state.savegamePath);
    ReplacePackages(&g_state.packages, &list);
    RouteNewPackages();
    ShowSavegameInTitle(g_state.hWnd, g_state.savegamePath);
    SetTimer(g_state.hWnd, kFollowTimerId, kFollowPeriodMilliseconds, NULL);
}

void OpenSavegamePath(const char* path)
{
    if (strlen(path) >= sizeof g_state.savegamePath) {
        ShowSavegameError(kSavegamePathTooLong);
        return;
    }
    strcpy(g_state.savegamePath, path);
    OpenChosenSavegame(g_state.hWnd, &g_state.follow, g_state.savegamePath);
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
    if (usable && RecognisePictureFile(path) != kNotAPicture) {
        ImportDroppedMap(path);
    } else if (usable) {
        OpenSavegamePath(path);
    } else if (tooLong) {
        ShowSavegameError(kSavegamePathTooLong);
    }
}

// The file name is what follows the last separator, by the platform's own
// rules: a '\\' is one on Windows and part of a name on Linux. The path is
// already absolute, so the platform only finds its last part.
static const char* FileNameOf(const char* path, char* buffer, DWORD size)
{
    char* name = NULL;
    DWORD length = GetFullPathNameA(path, size, buffer, &name);
    if (length == 0 || length >= size || name == NULL) {
        return path;
    }
    return name;
}

void ShowSavegameInTitle(HWND hWnd, const char* path)
{
    char title[sizeof HM_VIEWER_TITLE + 3 + MAX_PATH];
    if (path[0] == '\0') {
        snprintf(title, sizeof title, "%s", HM_VIEWER_TITLE);
    } else {
        char full[MAX_PATH];
        snprintf(title, sizeof title, "%s - %s", HM_VIEWER_TITLE, FileNameOf(path, full, sizeof full));
    }
    SetWindowTextA(hWnd, title);
}
