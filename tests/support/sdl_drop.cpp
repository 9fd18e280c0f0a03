/*
 * Fakes an SDL file drop as a begin event, one event per file and a complete event, then drains
 * the message queue for the WM_DROPFILES the layer makes of it.
 */
#include "tests/support/sdl_drop.h"

#include <SDL.h>

#include "platform/sdl/window_internal.h"

void PushSdlDrop(HWND hWnd, const std::vector<std::string>& files, bool namesWindow)
{
    SDL_Event e = {};
    e.drop.windowID = namesWindow ? SDL_GetWindowID(SdlWindowOf(hWnd)) : 0;
    e.type = SDL_DROPBEGIN;
    SDL_PushEvent(&e);
    for (const std::string& file : files) {
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(file.c_str());  // the receiver frees it
        SDL_PushEvent(&e);
    }
    e.type = SDL_DROPCOMPLETE;
    // Cleared so the complete event carries no pointer to the last file's copy, which that file's
    // receiver frees.
    e.drop.file = NULL;
    SDL_PushEvent(&e);
}

HDROP TakeDropMessage(void)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_DROPFILES) {
            return (HDROP)msg.wParam;
        }
    }
    return NULL;
}
