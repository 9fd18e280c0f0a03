#include "shell/window_place.h"

#include "shell/remember_settings.h"
#include "state/current_view.h"
#include "state/viewer_state.h"
#include "view/player_view.h"

// How much of a kept window must lie on the screens for its place to be
// taken as it is: enough of its top to grab it by.
static const int kVisibleAtLeast = 64;

static int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

RECT ScreensNow(void)
{
    RECT screen;
    screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return screen;
}

NewWindowPlace PlaceNewWindow(const WindowPlace* kept, int playerMode, int classicWidth,
                              int classicHeight, const RECT* screen)
{
    NewWindowPlace place = {0, 0, classicWidth, classicHeight, 0};
    if (!playerMode || !kept->kept) {
        return place;
    }
    int screenWidth = screen->right - screen->left;
    int screenHeight = screen->bottom - screen->top;
    place.clientWidth = kept->width;
    place.clientHeight = kept->height;
    place.x = kept->x;
    place.y = kept->y;
    place.maximised = kept->maximised;
    if (screenWidth <= 0 || screenHeight <= 0) {
        return place;  // the system tells of no screen: as kept
    }
    // No larger than the screens, and with enough of it on them to be
    // seen and moved: a screen unplugged since moves it back.
    place.clientWidth = Clamp(place.clientWidth, 1, screenWidth);
    place.clientHeight = Clamp(place.clientHeight, 1, screenHeight);
    int visible = kVisibleAtLeast < place.clientWidth ? kVisibleAtLeast : place.clientWidth;
    place.x = Clamp(place.x, screen->left - place.clientWidth + visible, screen->right - visible);
    place.y = Clamp(place.y, screen->top, screen->bottom - kVisibleAtLeast);
    return place;
}

void RestoreKeptView(void)
{
    const WindowPlace* kept = &g_state.player.place;
    if (!g_state.player.on || !kept->viewKept) {
        return;
    }
    g_state.zoom = kept->zoom;
    ViewGeometry view = CurrentViewGeometry(&g_state);
    ClampPlayerView(&view);
    KeepViewGeometry(&g_state, &view);
    CentreViewOn(&g_state, kept->viewX, kept->viewY);
}

void KeepWindowPlace(HWND hWnd)
{
    if (!g_state.player.on || hWnd == NULL || !IsWindow(hWnd)) {
        return;
    }
    RECT outer;
    RECT client;
    if (!GetWindowRect(hWnd, &outer) || !GetClientRect(hWnd, &client)) {
        return;
    }
    WindowPlace* place = &g_state.player.place;
    WindowPlace now = *place;
    now.kept = 1;
    now.maximised = IsZoomed(hWnd) ? 1 : 0;
    // A maximised window keeps the place it had before, where there was one.
    if (!now.maximised || !place->kept) {
        now.x = outer.left;
        now.y = outer.top;
        now.width = client.right - client.left;
        now.height = client.bottom - client.top;
    }
    ViewGeometry view = CurrentViewGeometry(&g_state);
    ViewCentreInWorld(&view, &now.viewX, &now.viewY);
    now.viewX += 0.0f;  // a centre of -0 is written as 0
    now.viewY += 0.0f;
    now.zoom = g_state.zoom;
    now.viewKept = 1;
    *place = now;
    RememberSettings();
}
