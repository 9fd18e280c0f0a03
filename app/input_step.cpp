// Once per idle pass: turns the input the window procedure recorded into
// changes of the view, the help flag and the running flag, and opens a
// savegame. In the classic view held keys act on every pass and one-shot
// keys once per key-down that is still held at the pass; the keys added
// beyond it, and every key in the player's mode, act on every press,
// however short.
#include "app/input_step.h"

#include <string.h>

#include "guide/info_view.h"
#include "state/current_view.h"
#include "state/pin_placement.h"
#include "view/player_view.h"
#include "state/viewer_state.h"
#include "view/zoom_step.h"
#include "shell/choose_savegame.h"
#include "guide/note_pickups.h"
#include "shell/viewer_events.h"
#include "platform/win32.h"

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
// The player's guides: the height filter, the nearest packages by their
// rank ('1' to '5'), the route's next stop.
static const int kKeyHeightFilter = 'F';
static const int kKeyFirstRank = '1';
static const int kKeyNextStop = 'N';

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

// Takes the presses of `key` since the last pass: how many times its action
// runs. For the keys that act on every press, however short.
static int TakePresses(int key)
{
    int presses = g_state.keyPresses[key];
    g_state.keyPresses[key] = 0;
    g_state.keyChanged[key] = 0;
    return presses;
}

// Back to the whole map: the classic start view, or in the player's mode
// the square fitted to its area.
static void ShowStartView(void)
{
    g_state.zoom = kStartZoom;
    g_state.panX = 0.0f;
    g_state.panY = 0.0f;
    if (g_state.player.on) {
        ViewGeometry view = CurrentViewGeometry(&g_state);
        g_state.zoom = PlayerFarZoom(&view);
    }
}

// The keys added beyond the classic ones act on every press. Each changes
// only what the user asked for; its event's owner decides what follows.
static void ApplyAddedKeys(void)
{
    for (int n = TakePresses(kKeyInfo); n > 0; n--) {
        SwitchInfoLayer();
    }
    for (int n = TakePresses(kKeyPin); n > 0; n--) {
        ViewGeometry view = CurrentViewGeometry(&g_state);
        g_state.pin = PlacePin(&g_state.pin, &view, g_state.pointerInside, g_state.mouseX,
                               g_state.mouseY);
        PinChanged();
    }
    for (int n = TakePresses(kKeyRoute); n > 0; n--) {
        SwitchRoute();
    }
    for (int n = TakePresses(kKeyAbove); n > 0; n--) {
        SwitchKeepAbove();
    }
    if (TakePresses(kKeyStartView) > 0) {
        ShowStartView();
    }
    for (int n = TakePresses(kKeyPlayerMode); n > 0; n--) {
        SwitchPlayerMode();
    }
    for (int n = TakePresses(kKeyHeightFilter); n > 0; n--) {
        SwitchHeightFilter();
    }
    for (int rank = 1; rank <= kNearestListed; rank++) {
        if (TakePresses(kKeyFirstRank + rank - 1) > 0) {
            CentreViewOnNearest(&g_state, rank);
        }
    }
    if (TakePresses(kKeyNextStop) > 0) {
        CentreViewOnNextStop(&g_state);
    }
}

// Held now, or pressed and let go again since the last pass: in the
// player's mode even the shortest tap of a direction moves the map a step.
static int HeldOrTapped(int key)
{
    int tapped = g_state.keyPresses[key] > 0;
    g_state.keyPresses[key] = 0;
    return Held(key) || tapped;
}

// The player's mode: a drag moves the map one to one with the pointer, held
// keys move it at a speed that follows the zoom, and the keypad's and the
// main row's + = - zoom by a constant factor towards the view's centre.
// Everything stays within the mode's limits, which follow the window's size.
static void ApplyPlayerInput(void)
{
    ViewGeometry view = CurrentViewGeometry(&g_state);
    ClampPlayerView(&view);
    if (g_state.buttonDown && g_state.anchorSet) {
        // A drag begun on the side panel moves nothing.
        if (!g_state.dragOffMap) {
            DragPlayerView(&view, g_state.dragDX, g_state.dragDY);
        }
        g_state.anchorSet = 0;
    }
    float step = g_state.panSpeed * view.zoom / kStartZoom;
    int left = HeldOrTapped(VK_LEFT) | HeldOrTapped('A');
    int right = HeldOrTapped(VK_RIGHT) | HeldOrTapped('D');
    int up = HeldOrTapped(VK_UP) | HeldOrTapped('W');
    int down = HeldOrTapped(VK_DOWN) | HeldOrTapped('S');
    if (left) {
        view.panX += step;
    }
    if (right) {
        view.panX -= step;
    }
    if (up) {
        view.panY -= step;
    }
    if (down) {
        view.panY += step;
    }
    int steps = 0;
    steps += TakePresses(VK_ADD) + TakePresses(VK_OEM_PLUS);
    steps -= TakePresses(VK_SUBTRACT) + TakePresses(VK_OEM_MINUS);
    if (steps != 0) {
        ZoomPlayerView(&view, steps, view.viewportX + view.viewportWidth / 2.0,
                       view.viewportY + view.viewportHeight / 2.0);
    }
    ClampPlayerView(&view);
    KeepViewGeometry(&g_state, &view);
}

// The player's mode takes every press of the classic keys too.
static void ApplyPlayerKeys(void)
{
    if (TakePresses(kKeyOpen) > 0) {
        // One dialog, however often 'O' was pressed: a press made while it
        // is up goes to the dialog.
        ChooseSavegame(g_state.savegamePath);
    }
    for (int n = TakePresses(kKeyHelp); n > 0; n--) {
        g_state.showHelp = !g_state.showHelp;
    }
    if (TakePresses(VK_ESCAPE) > 0) {
        g_state.running = 0;
    }
}

void InputStep(void)
{
    // The clock the ghosts of collected packages fade by.
    g_state.clockMs = GetTickCount();
    ExpirePickups(&g_state.pickups, g_state.clockMs);

    if (g_state.player.on) {
        ApplyPlayerInput();
        ApplyPlayerKeys();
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
        if (Fresh(kKeyOpen)) {
            ChooseSavegame(g_state.savegamePath);
            g_state.keyChanged[kKeyOpen] = 0;
        }
        if (Fresh(kKeyHelp)) {
            g_state.keyChanged[kKeyHelp] = 0;
            g_state.showHelp = !g_state.showHelp;
        }
    }
    ApplyAddedKeys();
    if (Held(VK_ESCAPE)) {
        g_state.running = 0;
    }
    // Presses of keys that act on their state (the classic keys) are not
    // kept for a later pass, nor for the other mode.
    memset(g_state.keyPresses, 0, sizeof g_state.keyPresses);
}
