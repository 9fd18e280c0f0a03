// The registry of the SDL2 layer's live windows, handle look-ups, keyboard
// and the start of SDL's video subsystem.
//
// Implements: IsWindow, the look-ups from handles to SDL windows
// and back.
// Does not implement: window enumeration beyond what the queue needs.
#include <stdlib.h>

#include <mutex>

#include "platform/sdl/window_internal.h"

// Windows are made and destroyed on the window's thread; IsWindow may also
// be asked from another (PostMessageA from work done off that thread), so
// changes of the list and that question hold the lock.
static std::mutex g_liveWindowsLock;
static HWND g_liveWindows;

static const int kVideoStartAttempts = 5;
static const Uint32 kVideoStartPauseMs = 250;

// Whether the environment names an X or a Wayland display.
static BOOL DisplayNamed(void)
{
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x != NULL && x[0] != '\0') || (wayland != NULL && wayland[0] != '\0');
}

BOOL StartSdlVideo(void)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return TRUE;
    }
    // As under Win32: the mouse is not captured while a button is held, and
    // closing the last window is a message to the viewer, not a quit event.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The desktop finds a window's desktop entry, and with it the icon in
    // its task bar, by the window's class (X11) or app id (Wayland), which
    // therefore carry the entry's name; a user's own setting stays. SDL 2.26
    // reads both from the environment when its video starts; later SDLs
    // take the app id as a hint.
    setenv("SDL_VIDEO_X11_WMCLASS", HM_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", HM_APP_ID, 0);
    SDL_SetHint("SDL_APP_ID", HM_APP_ID);
    // A display server that is there can still turn a connection away for
    // a moment (an X server busy with clients coming and going); only a
    // display that stays away for a second ends the program. With no display
    // named at all there is nothing to wait for.
    for (int attempt = 1;; attempt++) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (VideoDriverShowsWindows()) {
                break;
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (attempt == kVideoStartAttempts || !DisplayNamed()) {
            return FALSE;
        }
        SDL_Delay(kVideoStartPauseMs);
    }
    GuardAgainstForeignXErrors();
    // Key messages only; no text input or input-method windows.
    SDL_StopTextInput();
    // The GL library stays loaded for the life of the process. SDL would
    // unload it with the last GL window, dropping the driver in the middle of
    // its own allocations; where no GL exists, windows are made without it.
    SDL_GL_LoadLibrary(NULL);
    return TRUE;
}

void AddLiveWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> held(g_liveWindowsLock);
    hWnd->next = g_liveWindows;
    g_liveWindows = hWnd;
}

void RemoveLiveWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> held(g_liveWindowsLock);
    for (HWND* link = &g_liveWindows; *link != NULL; link = &(*link)->next) {
        if (*link == hWnd) {
            *link = hWnd->next;
            return;
        }
    }
}

BOOL IsWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> held(g_liveWindowsLock);
    for (HWND w = g_liveWindows; w != NULL; w = w->next) {
        if (w == hWnd) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND FirstLiveWindow(void)
{
    return g_liveWindows;
}

HWND WindowFromSdlId(Uint32 sdlId)
{
    for (HWND w = g_liveWindows; w != NULL; w = w->next) {
        if (w->sdlId == sdlId) {
            return w;
        }
    }
    return NULL;
}

SDL_Window* SdlWindowOf(HWND hWnd)
{
    return IsWindow(hWnd) ? hWnd->sdlWindow : NULL;
}
