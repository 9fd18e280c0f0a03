#include "shell/viewer_events.h"

#include <time.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "state/current_view.h"
#include "state/file_name.h"
#include "view/player_view.h"
#include "state/viewer_box.h"
#include "state/viewer_state.h"
#include "image/picture_signature.h"
#include "render/render.h"
#include "savegame/follow_savegame.h"
#include "savegame/load_savegame.h"
#include "savegame/package_diff.h"
#include "shell/dropped_map.h"
#include "guide/height_filter.h"
#include "guide/info_text.h"
#include "guide/note_pickups.h"
#include "shell/remember_settings.h"
#include "shell/route_planning.h"

// The route for a list that was just put in place: the shown order named
// the old list's packages, so it goes, and a new plan is made.
static void PlanRouteForNewList(void)
{
    ForgetRoute(&g_state.route);
    if (g_state.route.on) {
        StartRoutePlan(&g_state.route, &g_state.packages, &g_state.pin, g_state.hWnd);
    } else {
        DropRoutePlan(&g_state.route);
    }
}

// In the player's mode the savegame followed now is the one the next start
// reopens; the classic viewer writes no file the user did not ask for.
static void RememberFollowedSavegame(void)
{
    g_state.player.lastMissing = 0;
    if (!g_state.player.on || strcmp(g_state.player.lastSavegame, g_state.followedPath) == 0) {
        return;
    }
    snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
             g_state.followedPath);
    RememberSettings();
}

// The savegame at `path` was read into *list: it is shown and followed from
// `stamp`, the stamp taken before the read, so that a save made during the
// read is still seen.
static void ShowSavegame(const char* path, const SavegameStamp* stamp, PackageList* list)
{
    ReplacePackages(&g_state.packages, list);
    g_state.lastReadTime = time(NULL);
    g_state.savegameGone = 0;
    snprintf(g_state.followedPath, sizeof g_state.followedPath, "%s", path);
    FollowSavegameFrom(&g_state.follow, stamp);
    ForgetPickups(&g_state.pickups);
    PlanRouteForNewList();
    ShowSavegameInTitle(g_state.hWnd, g_state.followedPath);
    SetTimer(g_state.hWnd, kFollowTimerId, kFollowPeriodMilliseconds, NULL);
    RememberFollowedSavegame();
}

int OpenNamedSavegame(const char* path)
{
    if (strlen(path) >= sizeof g_state.followedPath) {
        ShowSavegameError(kSavegamePathTooLong);
        return 0;
    }
    SavegameStamp stamp = QuerySavegameStamp(path);
    PackageList list;
    SavegameReadResult result = ReadSavegame(path, &list);
    if (result != kSavegameRead) {
        ShowSavegameError(result);
        return 0;
    }
    ShowSavegame(path, &stamp, &list);
    return 1;
}

void ReopenLastSavegame(void)
{
    const char* path = g_state.player.lastSavegame;
    if (path[0] == '\0' || strlen(path) >= sizeof g_state.followedPath) {
        return;
    }
    // Quietly: a savegame that is gone, or cannot be read now, is no reason
    // for a box at start.
    SavegameStamp stamp = QuerySavegameStamp(path);
    PackageList list;
    if (ReadSavegame(path, &list) == kSavegameRead) {
        ShowSavegame(path, &stamp, &list);
        return;
    }
    // Followed until it can be read: the game may not have written it yet.
    g_state.player.lastMissing = 1;
    g_state.savegameGone = !stamp.present;
    snprintf(g_state.followedPath, sizeof g_state.followedPath, "%s", path);
    FollowSavegameFrom(&g_state.follow, &stamp);
    SetTimer(g_state.hWnd, kFollowTimerId, kFollowPeriodMilliseconds, NULL);
}

void CheckFollowedSavegame(void)
{
    if (ModalWorkUnderway()) {
        return;  // nothing changes under a box
    }
    PackageList previous;
    int replaced =
        FollowSavegame(&g_state.follow, g_state.followedPath, &g_state.packages, &previous);
    g_state.savegameGone = FollowedSavegameGone(&g_state.follow);
    if (!replaced) {
        return;
    }
    g_state.lastReadTime = time(NULL);
    if (g_state.player.lastMissing) {
        // The savegame followed last is there again: it is the one shown.
        g_state.player.lastMissing = 0;
        ShowSavegameInTitle(g_state.hWnd, g_state.followedPath);
    }
    // One comparison with the shown list serves both: the collected ones
    // become ghosts, and the route keeps its order through them.
    PackageDiff diff;
    if (ComparePackages(&previous, &g_state.packages, &diff)) {
        // The pass's clock, the one the ghosts fade by.
        NotePickups(&g_state.pickups, &previous, &diff, g_state.clockMs);
        g_state.collectedSinceStart += diff.collectedCount;
        if (g_state.route.on) {
            CarryRouteThroughReload(&g_state.route, &diff, &g_state.packages, &g_state.pin,
                                    g_state.hWnd);
        }
        FreePackageDiff(&diff);
    } else {
        ForgetPickups(&g_state.pickups);
        PlanRouteForNewList();
    }
    free(previous.entries);
}

void OpenDroppedFile(HDROP drop)
{
    char path[MAX_PATH];
    int usable = 0;
    int tooLong = 0;
    if (!ModalWorkUnderway() && DragQueryFileA(drop, 0xFFFFFFFFu, NULL, 0) > 0) {
        tooLong = DragQueryFileA(drop, 0, NULL, 0) >= sizeof path;
        usable = !tooLong && DragQueryFileA(drop, 0, path, sizeof path) > 0;
    }
    // The drop is finished before anything can show a box, so the program
    // it came from does not wait.
    DragFinish(drop);
    if (usable && RecognisePictureFile(path) != kNotAPicture) {
        ImportDroppedMap(&g_state.droppedMap, path, g_state.hWnd);
    } else if (usable) {
        snprintf(g_state.savegamePath, sizeof g_state.savegamePath, "%s", path);
        OpenNamedSavegame(path);
    } else if (tooLong) {
        ShowSavegameError(kSavegamePathTooLong);
    }
}

void SwitchHeightFilter(void)
{
    g_state.heightFilter = NextHeightFilter(g_state.heightFilter);
    g_state.route.heightFilter = g_state.heightFilter;
    RememberSettings();
    // A player going for the high ones plans through the high ones.
    PlanRouteForNewList();
}

void PanelClicked(int x, int y)
{
    if (!g_state.info.on) {
        return;
    }
    int row = ExtraLineRowAt(g_state.clientWidth, g_state.clientHeight, g_state.player.on, x, y);
    int rank = NearestRankOfRow(row);
    if (rank > 0) {
        CentreViewOnNearest(&g_state, rank);
    }
}

void PinChanged(void)
{
    RememberSettings();
    // The route starts at the pin, so it is planned from where it is now.
    if (g_state.route.on) {
        StartRoutePlan(&g_state.route, &g_state.packages, &g_state.pin, g_state.hWnd);
    }
}

void SwitchInfoLayer(void)
{
    g_state.info.on = !g_state.info.on;
    RememberSettings();
}

void SwitchRoute(void)
{
    g_state.route.on = !g_state.route.on;
    ForgetRoute(&g_state.route);
    if (g_state.route.on) {
        StartRoutePlan(&g_state.route, &g_state.packages, &g_state.pin, g_state.hWnd);
    } else {
        DropRoutePlan(&g_state.route);
    }
}

void SwitchKeepAbove(void)
{
    g_state.keepAbove = !g_state.keepAbove;
    SetWindowPos(g_state.hWnd, g_state.keepAbove ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RememberSettings();
}

void SwitchPlayerMode(void)
{
    g_state.player.on = !g_state.player.on;
    g_state.player.kept = g_state.player.on;
    if (g_state.player.on) {
        // What the user looks at stays, as far as the limits allow; the
        // savegame followed now is the one the next start reopens.
        ViewGeometry view = CurrentViewGeometry(&g_state);
        ClampPlayerView(&view);
        KeepViewGeometry(&g_state, &view);
        if (g_state.followedPath[0] != '\0' && !g_state.player.lastMissing) {
            snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
                     g_state.followedPath);
        }
    } else {
        g_state.zoom = kStartZoom;
        g_state.panX = 0.0f;
        g_state.panY = 0.0f;
    }
    RememberSettings();
}

void RoutePlanArrived(LPARAM plan)
{
    TakeRoutePlan(&g_state.route, plan);
}

void MapImportArrived(LPARAM import)
{
    TakeImportedMap(&g_state.droppedMap, import, g_state.hWnd);
}

void ShowSavegameInTitle(HWND hWnd, const char* path)
{
    char title[sizeof HM_VIEWER_TITLE + 3 + MAX_PATH];
    if (path[0] == '\0') {
        snprintf(title, sizeof title, "%s", HM_VIEWER_TITLE);
    } else {
        char full[MAX_PATH];
        snprintf(title, sizeof title, "%s - %s", HM_VIEWER_TITLE, FileNameOfPath(path, full, sizeof full));
    }
    SetWindowTextA(hWnd, title);
}
