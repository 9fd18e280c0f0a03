// X protocol errors about other programs' windows, for the SDL2 layer.
//
// Implements: an X error handler, installed when SDL's video runs on X11,
// that ignores errors about resources that are not the program's own
// windows, and passes every other error on to the handler it replaced.
// Does not implement: anything for Wayland, where no such errors exist, or
// for a lost connection to the X server (an I/O error, not a protocol one).
//
// Why: a file manager that drags a file onto the window waits for SDL's
// answer. When the viewer is busy (a box is up, it is stopped, the machine
// is loaded) the drag source may give up and destroy its window before SDL
// answers it; the answer then fails with BadWindow, and Xlib's default
// handler ends the whole process for an error that only concerns a window
// that no longer matters.
#include <X11/Xlib.h>
#include <SDL_syswm.h>

#include "platform/sdl/window_internal.h"

namespace {

// The service's private state: the handler that was in place before ours.
struct X11ErrorGuard {
    int (*previous)(Display*, XErrorEvent*);
    int installed;
};

X11ErrorGuard g_x11Errors = {NULL, 0};

// Whether an X resource is one of the program's own windows. Only reads
// what SDL already knows; an error handler must not talk to the server.
bool IsOwnWindow(XID resource)
{
    for (HWND w = FirstLiveWindow(); w != NULL; w = w->next) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (w->sdlWindow != NULL && SDL_GetWindowWMInfo(w->sdlWindow, &info) &&
            info.subsystem == SDL_SYSWM_X11 && info.info.x11.window == resource) {
            return true;
        }
    }
    return false;
}

int IgnoreForeignErrors(Display* display, XErrorEvent* error)
{
    if (!IsOwnWindow(error->resourceid) || g_x11Errors.previous == NULL) {
        return 0;
    }
    return g_x11Errors.previous(display, error);
}

}  // namespace

void GuardAgainstForeignXErrors(void)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (g_x11Errors.installed || driver == NULL || SDL_strcmp(driver, "x11") != 0) {
        return;
    }
    // SDL loads the same libX11 the layer links, so this handler is the one
    // its requests report to.
    g_x11Errors.previous = XSetErrorHandler(IgnoreForeignErrors);
    g_x11Errors.installed = 1;
}
