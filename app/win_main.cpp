// The viewer's entry and main loop.
#include "app/win_main.h"

#include <stdio.h>

#include "app/command_line.h"
#include "app/input_step.h"
#include "settings/settings_store.h"
#include "app/viewer_resources.h"
#include "state/viewer_state.h"
#include "render/render.h"
#include "savegame/load_savegame.h"
#include "shell/gl_surface.h"
#include "shell/viewer_events.h"
#include "platform/command_line_text.h"
#include "shell/remember_settings.h"
#include "shell/viewer_wnd_proc.h"
#include "shell/window_place.h"

static const DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static const DWORD kWindowExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

// Registers the class and creates the window at the initial client size;
// the window procedure builds the GL surface while the window is made.
static HWND CreateViewerWindow(int nCmdShow)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ViewerWndProc;
    wc.hInstance = g_state.hInstance;
    // The program's own icon; a build without it gets the system's.
    wc.hIcon = LoadIconA(g_state.hInstance, MAKEINTRESOURCEA(IDI_VIEWER));
    if (wc.hIcon == NULL) {
        wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    }
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = HM_VIEWER_TITLE;
    RegisterClassA(&wc);

    // The classic start at the screen's corner; the player's mode where it
    // was left.
    RECT screens = ScreensNow();
    NewWindowPlace place = PlaceNewWindow(&g_state.player.place, g_state.player.on,
                                          g_state.clientWidth, g_state.clientHeight, &screens);
    RECT outer = {0, 0, place.clientWidth, place.clientHeight};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);

    HWND hWnd = CreateWindowExA(kWindowExStyle, HM_VIEWER_TITLE, HM_VIEWER_TITLE, kWindowStyle,
                                place.x, place.y, outer.right - outer.left,
                                outer.bottom - outer.top, NULL, NULL, g_state.hInstance, NULL);
    if (hWnd == NULL) {
        return NULL;
    }
    ShowWindow(hWnd, place.maximised ? SW_SHOWMAXIMIZED : nCmdShow);
    SetForegroundWindow(hWnd);
    UpdateWindow(hWnd);
    return hWnd;
}

// One message per turn while there are any; a pass (input, then a frame)
// whenever the queue is empty. The quit message ends the loop at once.
static void RunMainLoop(void)
{
    MSG msg;
    while (g_state.running) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                g_state.running = 0;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            InputStep();
            RenderFrame();
        }
    }
}

// Opens the savegame named on the command line as if it had been chosen in
// the open dialog. A relative path is taken from the working directory at
// start, whatever the open dialog later makes the working directory.
static void OpenSavegameArgument(const ViewerCommand* command)
{
    char fullPath[MAX_PATH];
    DWORD length = 0;
    if (!command->savegameTooLong) {
        length = GetFullPathNameA(command->savegame, sizeof fullPath, fullPath, NULL);
    }
    if (command->savegameTooLong || length >= sizeof fullPath) {
        ShowSavegameError(kSavegamePathTooLong);
        return;
    }
    if (length == 0) {
        ShowSavegameError(kSavegameOpenFailed);
        return;
    }
    snprintf(g_state.savegamePath, sizeof g_state.savegamePath, "%s", fullPath);
    OpenNamedSavegame(fullPath);
}

// No window could be made: the quit message that its destruction posted
// must not close the box at once, as a modal box ends its loop on it.
static void ReportNoWindow(void)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    MessageBoxA(NULL,
                "The viewer could not open its window: this display offers no OpenGL 1.4 "
                "(or newer) context with a double-buffered RGBA surface. The viewer will "
                "close.",
                HM_VIEWER_TITLE, MB_OK | MB_ICONERROR);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR cmdLine, int nCmdShow)
{
    ViewerCommand command;
    ParseViewerCommandLine(cmdLine, &command);
    switch (command.kind) {
    case kViewerHelp:
        ShowCommandLineText(kViewerUsageText, 0);
        return 0;
    case kViewerVersion:
        ShowCommandLineText(kViewerVersionText, 0);
        return 0;
    case kViewerUsageError:
        ShowCommandLineText(command.problem, 1);
        return 2;
    case kViewerRun:
        break;
    }

    ResetViewerState();
    g_state.hInstance = hInstance;
    g_state.clientWidth = kInitialClientWidth;
    g_state.clientHeight = kInitialClientHeight;
    // What the user chose in earlier runs; start values when nothing was
    // kept.
    char settingsNote[1024];
    LoadRememberedSettings(settingsNote, sizeof settingsNote);
    if (command.mode != kModeAsKept) {
        // For this start only; 'M' changes what is kept.
        g_state.player.on = command.mode == kModePlayer;
    }

    g_state.hWnd = CreateViewerWindow(nCmdShow);
    if (g_state.hWnd != NULL && g_state.keepAbove) {
        SetWindowPos(g_state.hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (g_state.hWnd == NULL) {
        // Running without a window or GL would show nothing at all.
        ReportNoWindow();
    } else {
        ShowSettingsNote(settingsNote);
        if (command.savegame[0] != '\0' || command.savegameTooLong) {
            OpenSavegameArgument(&command);
        } else if (g_state.player.on) {
            ReopenLastSavegame();
        }
        RestoreKeptView();
        RunMainLoop();
        KeepWindowPlace(g_state.hWnd);
    }
    // However the loop ended, also after the window is gone; the window
    // itself goes with the process.
    ReleaseGlSurface(g_state.hWnd);
    return 1;
}
