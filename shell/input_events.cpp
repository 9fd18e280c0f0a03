#include "shell/input_events.h"

#include "state/current_view.h"
#include "state/viewer_state.h"
#include "shell/viewer_events.h"
#include "view/player_view.h"
#include "view/zoom_step.h"

// More presses than this between two passes are one key held down and
// repeating: the rest add nothing.
static const int kMaxPressesKept = 64;

static void RecordKey(WPARAM key, int down)
{
    if (key >= (WPARAM)kKeyCount) {
        return;
    }
    g_state.keyDown[key] = down;
    g_state.keyChanged[key] = 1;
    if (down && g_state.keyPresses[key] < kMaxPressesKept) {
        g_state.keyPresses[key]++;
    }
}

// When the window loses the keyboard focus its key-up messages go elsewhere,
// so every key still held is released here, as if its key-up had arrived;
// otherwise a direction key released over another window would keep panning.
static void ReleaseAllKeys(void)
{
    for (int key = 0; key < kKeyCount; key++) {
        if (g_state.keyDown[key]) {
            g_state.keyDown[key] = 0;
            g_state.keyChanged[key] = 1;
        }
    }
}

// Client coordinates from lParam. They are signed: while the mouse is
// captured during a drag, a cursor left of or above the window reports
// negative positions, which must not turn into huge ones.
static int MouseX(LPARAM lParam)
{
    return (int)(short)LOWORD(lParam);
}

static int MouseY(LPARAM lParam)
{
    return (int)(short)HIWORD(lParam);
}

// The delta measures from where the cursor was before the first move since
// the anchor was last cleared, however many moves come before the next pass.
static void TrackDrag(int x, int y)
{
    if (!g_state.anchorSet) {
        g_state.anchorX = g_state.mouseX;
        g_state.anchorY = g_state.mouseY;
        g_state.anchorSet = 1;
    }
    g_state.mouseX = x;
    g_state.mouseY = y;
    g_state.dragDX = x - g_state.anchorX;
    g_state.dragDY = y - g_state.anchorY;
}

// The pointer is over the window; a WM_MOUSELEAVE is asked for, once, to
// tell when it goes (the information layer shows what lies under it).
static void NotePointerInside(HWND hWnd)
{
    if (g_state.pointerInside) {
        return;
    }
    g_state.pointerInside = 1;
    TRACKMOUSEEVENT track;
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hWnd;
    track.dwHoverTime = 0;
    TrackMouseEvent(&track);
}

// One step per message whatever the rotation: away from the user moves the
// map away, 0 and towards the user brings it closer.
static void ZoomByWheel(WPARAM wParam)
{
    short rotation = (short)HIWORD(wParam);
    if (g_state.player.on) {
        // As in map viewers: turned away from the user it zooms in, towards
        // the point under the pointer, which stays under it. Over the side
        // panel there is no map to zoom towards.
        ViewGeometry view = CurrentViewGeometry(&g_state);
        if (rotation != 0 && ViewShowsPixel(&view, g_state.mouseX, g_state.mouseY)) {
            ZoomPlayerView(&view, rotation > 0 ? 1 : -1, g_state.mouseX + 0.5,
                           g_state.mouseY + 0.5);
        }
        KeepViewGeometry(&g_state, &view);
        return;
    }
    g_state.zoom = StepZoom(g_state.zoom, rotation <= 0);
}

void ApplyMinimumWindowSize(WPARAM edge, RECT* rect)
{
    if (rect->right - rect->left < kMinWindowWidth) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) {
            rect->left = rect->right - kMinWindowWidth;
        } else if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT) {
            rect->right = rect->left + kMinWindowWidth;
        }
    }
    if (rect->bottom - rect->top < kMinWindowHeight) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) {
            rect->top = rect->bottom - kMinWindowHeight;
        } else if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT) {
            rect->bottom = rect->top + kMinWindowHeight;
        }
    }
}

int HandleInputMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_KEYDOWN:
        RecordKey(wParam, 1);
        break;
    case WM_KEYUP:
        RecordKey(wParam, 0);
        break;
    case WM_KILLFOCUS:
        ReleaseAllKeys();
        break;
    case WM_MOUSEMOVE:
        TrackDrag(MouseX(lParam), MouseY(lParam));
        NotePointerInside(hWnd);
        break;
    case WM_MOUSELEAVE:
        g_state.pointerInside = 0;
        break;
    case WM_LBUTTONDOWN: {
        g_state.anchorSet = 0;
        g_state.mouseX = MouseX(lParam);
        g_state.mouseY = MouseY(lParam);
        g_state.buttonDown = 1;
        // In the player's mode a drag begun on the side panel moves nothing.
        ViewGeometry view = CurrentViewGeometry(&g_state);
        g_state.dragOffMap =
            g_state.player.on && !ViewShowsPixel(&view, g_state.mouseX, g_state.mouseY);
        // A line of the nearest list takes the view to its package.
        PanelClicked(g_state.mouseX, g_state.mouseY);
        // Held captures the mouse, so a release outside the window still
        // ends the drag.
        SetCapture(hWnd);
        break;
    }
    case WM_LBUTTONUP:
        g_state.buttonDown = 0;
        ReleaseCapture();
        break;
    case WM_MOUSEWHEEL:
        ZoomByWheel(wParam);
        break;
    case WM_SIZING:
        ApplyMinimumWindowSize(wParam, (RECT*)lParam);
        break;
    default:
        return 0;
    }
    *result = 0;
    return 1;
}
