// Once per idle pass: turns the input the window procedure recorded into
// changes of the view, the help flag and the running flag, and opens a
// savegame. Held keys act on every pass; one-shot keys once per key-down.
#include "core/input_step.h"

#include <stdio.h>

#include "core/pin_placement.h"
#include "core/player_view.h"
#include "core/view_geometry.h"
#include "core/viewer_state.h"
#include "core/zoom_step.h"
#include "shell/choose_savegame.h"
#include "shell/note_pickups.h"
#include "shell/remember_settings.h"
#include "shell/viewer_route.h"
#include "shell/platform/win32.h"

// Letter keys' virtual-key codes are their capitals' character codes.
static const int kKeyOpen = 'O';
static const int kKeyHelp = 'H';
// Beyond the classic keys: the information layer, the pin, keeping the
// window above others, the start view, the route.
static const int kKeyInfo = 'I';
static const int kKeyPin = 'P';
static const int kKeyRoute = 'R';
static const int kKeyAbove = 'T';
static const int kKeyStartView = VK_HOME;
static const int kKeyPlayerMode = 'M';

static int Held(int key)
{
    return g_state.keyDown[key] == 1;
}

// Held now and pressed since the last time the key's action ran.
static int Fresh(int key)
{
    return g_state.keyDown[key] == 1 && g_state.keyChanged[key] == 1;
}

static float Clamp(float value)
{
    if (value > kPanLimit) {
        return kPanLimit;
    }
    if (value < -kPanLimit) {
        return -kPanLimit;
    }
    return value;
}

// Moving the mouse right moves the map left; moving it down moves the map up.
static void ApplyDrag(void)
{
    if (!g_state.buttonDown || !g_state.anchorSet) {
        return;
    }
    g_state.panX = g_state.panX - (float)g_state.dragDX * kDragScale;
    g_state.panY = g_state.panY + (float)g_state.dragDY * kDragScale;
    g_state.panX = Clamp(g_state.panX);
    g_state.panY = Clamp(g_state.panY);
    g_state.anchorSet = 0;
}

// Each direction compares before it steps, so a value just inside the limit
// takes one more full step. Opposite keys held together both apply.
static void ApplyHeldDirections(void)
{
    if ((Held(VK_LEFT) || Held('A')) && g_state.panX < kPanLimit) {
        g_state.panX += g_state.panSpeed;
    }
    if ((Held(VK_RIGHT) || Held('D')) && g_state.panX > -kPanLimit) {
        g_state.panX -= g_state.panSpeed;
    }
    if ((Held(VK_UP) || Held('W')) && g_state.panY > -kPanLimit) {
        g_state.panY -= g_state.panSpeed;
    }
    if ((Held(VK_DOWN) || Held('S')) && g_state.panY < kPanLimit) {
        g_state.panY += g_state.panSpeed;
    }
}

// The view as the frame draws it, in the mode that is on.
static ViewGeometry CurrentView(void)
{
    if (g_state.player.on) {
        return PlayerViewGeometry(g_state.clientWidth, g_state.clientHeight, g_state.zoom,
                                  g_state.panX, g_state.panY);
    }
    return WindowViewGeometry(g_state.clientWidth, g_state.clientHeight, g_state.zoom,
                              g_state.panX, g_state.panY);
}

static void KeepView(const ViewGeometry* view)
{
    g_state.zoom = view->zoom;
    g_state.panX = view->panX;
    g_state.panY = view->panY;
}

// Takes a fresh press of `key`: 1 when it is held and pressed since its
// action last ran, and marks the press as taken.
static int TakeFresh(int key)
{
    if (!Fresh(key)) {
        return 0;
    }
    g_state.keyChanged[key] = 0;
    return 1;
}

// The keys added beyond the classic ones. Each changes only what the user
// asked for; what is kept between runs is written at once.
static void ApplyAidKeys(void)
{
    if (TakeFresh(kKeyInfo)) {
        g_state.info.on = !g_state.info.on;
        RememberSettings();
    }
    if (TakeFresh(kKeyPin)) {
        ViewGeometry view = CurrentView();
        g_state.pin = PlacePin(&g_state.pin, &view, g_state.pointerInside, g_state.mouseX,
                               g_state.mouseY);
        RememberSettings();
        // The route starts at the pin, so it is planned from where it is now.
        if (g_state.route.on) {
            PlanViewerRoute(&g_state.route, &g_state.packages, &g_state.pin);
        }
    }
    if (TakeFresh(kKeyRoute)) {
        g_state.route.on = !g_state.route.on;
        if (g_state.route.on) {
            PlanViewerRoute(&g_state.route, &g_state.packages, &g_state.pin);
        } else {
            ForgetRoute(&g_state.route);
        }
    }
    if (TakeFresh(kKeyAbove)) {
        g_state.keepAbove = !g_state.keepAbove;
        SetWindowPos(g_state.hWnd, g_state.keepAbove ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RememberSettings();
    }
    if (TakeFresh(kKeyStartView)) {
        g_state.zoom = kStartZoom;
        g_state.panX = 0.0f;
        g_state.panY = 0.0f;
        if (g_state.player.on) {
            // The player's whole map: the square fitted to its area.
            ViewGeometry view = CurrentView();
            g_state.zoom = PlayerFarZoom(&view);
        }
    }
    if (TakeFresh(kKeyPlayerMode)) {
        g_state.player.on = !g_state.player.on;
        if (g_state.player.on) {
            // What the user looks at stays, as far as the limits allow; the
            // savegame followed now is the one the next start reopens.
            ViewGeometry view = CurrentView();
            ClampPlayerView(&view);
            KeepView(&view);
            if (g_state.savegamePath[0] != '\0') {
                snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
                         g_state.savegamePath);
            }
        } else {
            g_state.zoom = kStartZoom;
            g_state.panX = 0.0f;
            g_state.panY = 0.0f;
        }
        RememberSettings();
    }
}

// The player's mode: a drag moves the map one to one with the pointer, held
// keys move it at a speed that follows the zoom, and the keypad's and the
// main row's + = - zoom by a constant factor towards the view's centre.
// Everything stays within the mode's limits, which follow the window's size.
static void ApplyPlayerInput(void)
{
    ViewGeometry view = CurrentView();
    ClampPlayerView(&view);
    if (g_state.buttonDown && g_state.anchorSet) {
        DragPlayerView(&view, g_state.dragDX, g_state.dragDY);
        g_state.anchorSet = 0;
    }
    float step = g_state.panSpeed * view.zoom / kStartZoom;
    if (Held(VK_LEFT) || Held('A')) {
        view.panX += step;
    }
    if (Held(VK_RIGHT) || Held('D')) {
        view.panX -= step;
    }
    if (Held(VK_UP) || Held('W')) {
        view.panY -= step;
    }
    if (Held(VK_DOWN) || Held('S')) {
        view.panY += step;
    }
    int steps = 0;
    steps += TakeFresh(VK_ADD) + TakeFresh(VK_OEM_PLUS);
    steps -= TakeFresh(VK_SUBTRACT) + TakeFresh(VK_OEM_MINUS);
    if (steps != 0) {
        ZoomPlayerView(&view, steps, view.viewportX + view.viewportWidth / 2.0,
                       view.viewportY + view.viewportHeight / 2.0);
    }
    ClampPlayerView(&view);
    KeepView(&view);
}

void InputStep(void)
{
    // The clock the ghosts of collected packages fade by.
    g_state.clockMs = GetTickCount();
    ExpirePickups(&g_state.pickups, g_state.clockMs);

    if (g_state.player.on) {
        ApplyPlayerInput();
    } else {
        ApplyDrag();
        ApplyHeldDirections();
        if (Fresh(VK_ADD)) {
            g_state.keyChanged[VK_ADD] = 0;
            g_state.zoom = StepZoom(g_state.zoom, 1);
        }
        if (Fresh(VK_SUBTRACT)) {
            g_state.keyChanged[VK_SUBTRACT] = 0;
            g_state.zoom = StepZoom(g_state.zoom, 0);
        }
    }
    if (Fresh(kKeyOpen)) {
        ChooseSavegame(g_state.savegamePath);
        g_state.keyChanged[kKeyOpen] = 0;
    }
    if (Fresh(kKeyHelp)) {
        g_state.keyChanged[kKeyHelp] = 0;
        g_state.showHelp = !g_state.showHelp;
    }
    ApplyAidKeys();
    if (Held(VK_ESCAPE)) {
        g_state.running = 0;
    }
}
