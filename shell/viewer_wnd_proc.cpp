// The window procedure: the drawing surface's messages, dropped files and
// the follower's timer here, the keyboard and mouse messages in
// input_events.cpp.
#include "shell/viewer_wnd_proc.h"

#include <stdlib.h>

#include "core/viewer_state.h"
#include "render/render.h"
#include "shell/gl_surface.h"
#include "shell/input_events.h"
#include "savegame/package_diff.h"
#include "shell/note_pickups.h"
#include "shell/viewer_route.h"
#include "savegame/follow_savegame.h"
#include "shell/open_savegame.h"

// The viewer's window became active: bring its palette into the system's.
static LRESULT OnQueryNewPalette(HWND hWnd)
{
    UINT mapped = RealizePalette(g_state.hDC);
    if (mapped > 0) {
        InvalidateRect(hWnd, NULL, FALSE);
    }
    return (LRESULT)mapped;
}

// Another window changed the system palette: map ours again.
static void OnPaletteChanged(void)
{
    if (RealizePalette(g_state.hDC) > 0) {
        UpdateColors(g_state.hDC);
    }
}

// A check of the followed savegame; a new save's collected packages are
// confirmed as ghosts.
static void OnFollowTimer(void)
{
    PackageList previous;
    if (!FollowSavegame(&g_state.follow, g_state.savegamePath, &g_state.packages, &previous)) {
        return;
    }
    // One comparison with the shown list serves both: the collected ones
    // become ghosts, and the route keeps its order through them.
    PackageDiff diff;
    if (ComparePackages(&previous, &g_state.packages, &diff)) {
        NotePickups(&g_state.pickups, &previous, &diff, GetTickCount());
        if (g_state.route.on) {
            CarryRouteThroughReload(&g_state.route, &diff, &g_state.packages, &g_state.pin);
        }
        FreePackageDiff(&diff);
    } else if (g_state.route.on) {
        PlanViewerRoute(&g_state.route, &g_state.packages, &g_state.pin);
    }
    free(previous.entries);
}

LRESULT CALLBACK ViewerWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (!CreateGlSurface(hWnd)) {
            return -1;
        }
        DragAcceptFiles(hWnd, TRUE);
        return 0;
    case WM_SIZE:
        ResizeGlSurface(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        RenderFrame();
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_DROPFILES:
        OpenDroppedSavegame((HDROP)wParam);
        return 0;
    case WM_TIMER:
        if (wParam == kFollowTimerId && !g_state.dialogUp) {
            OnFollowTimer();
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_QUERYNEWPALETTE:
        if (g_state.palette != NULL) {
            return OnQueryNewPalette(hWnd);
        }
        break;
    case WM_PALETTECHANGED:
        if (g_state.palette != NULL && (HWND)wParam != hWnd) {
            OnPaletteChanged();
            return 0;
        }
        break;
    default: {
        LRESULT result;
        if (HandleInputMessage(hWnd, message, wParam, lParam, &result)) {
            return result;
        }
        break;
    }
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
