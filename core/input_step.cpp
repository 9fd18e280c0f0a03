// Once per idle pass: turns the input the window procedure recorded into
// changes of the view, the help flag and the running flag, and opens a
// savegame. Held keys act on every pass; one-shot keys once per key-down.
#include "core/input_step.h"

#include "core/pin_placement.h"
#include "core/view_geometry.h"
#include "core/viewer_state.h"
#include "core/zoom_step.h"
#include "shell/choose_savegame.h"
#include "shell/note_pickups.h"
#include "shell/remember_settings.h"
#include "shell/platform/win32.h"

// Letter keys' virtual-key codes are their capitals' character codes.
static const int kKeyOpen = 'O';
static const int kKeyHelp = 'H';
// Beyond the specified keys: the information layer, the pin, keeping the
// window above others, the start view.
static const int kKeyInfo = 'I';
static const int kKeyPin = 'P';
static const int kKeyAbove = 'T';
static const int kKeyStartView = VK_HOME;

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

// The keys added beyond the specified ones. Each changes only what the user
// asked for; what is kept between runs is written at once.
static void ApplyAidKeys(void)
{
    if (TakeFresh(kKeyInfo)) {
        g_state.info.on = !g_state.info.on;
        RememberSettings();
    }
    if (TakeFresh(kKeyPin)) {
        ViewGeometry view = WindowViewGeometry(g_state.clientWidth, g_state.clientHeight,
                                               g_state.zoom, g_state.panX, g_state.panY);
        g_state.pin = PlacePin(&g_state.pin, &view, g_state.pointerInside, g_state.mouseX,
                               g_state.mouseY);
        RememberSettings();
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
    }
}

void InputStep(void)
{
    // The clock the ghosts of collected packages fade by.
    g_state.clockMs = GetTickCount();
    ExpirePickups(&g_state.pickups, g_state.clockMs);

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
    ApplyAidKeys();
    if (Held(VK_ESCAPE)) {
        g_state.running = 0;
    }
}
