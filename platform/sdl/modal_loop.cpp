// The modal loop of the layer's dialogs, and the clean-up after a box.
//
// Implements: what a disabled owner window receives while a dialog is up.
// Does not implement: disabling the owner in the window system (SDL has no
// such state; the owner's input is dropped instead).
#include "platform/sdl/modal_loop.h"

#include "platform/sdl/window_internal.h"

// What a disabled owner would not have received: key presses, clicks,
// motion, the wheel and dropped files. Releases still count, so that a key
// or button let go while the box was up is not held for ever.
static bool AimedAtDisabledOwner(const SDL_Event* event)
{
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        return true;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        SDL_free(event->drop.file);
        return true;
    default:
        return false;
    }
}

void DropInputMadeWhileModal(void)
{
    const int kChunk = 64;
    SDL_Event kept[256];
    int keptCount = 0;
    SDL_PumpEvents();
    SDL_Event events[kChunk];
    int got;
    while (keptCount <= (int)(sizeof kept / sizeof kept[0]) - kChunk &&
           (got = SDL_PeepEvents(events, kChunk, SDL_GETEVENT, SDL_FIRSTEVENT,
                                 SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < got; i++) {
            if (!AimedAtDisabledOwner(&events[i])) {
                kept[keptCount++] = events[i];
            }
        }
    }
    SDL_PeepEvents(kept, keptCount, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

static int ReachesDisabledOwner(UINT message)
{
    // The program's own posted messages (the end of work done off the
    // window's thread) are no input: they reach it as under Win32.
    if (message >= WM_USER) {
        return 1;
    }
    switch (message) {
    case WM_PAINT:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_DESTROY:
    case WM_TIMER:
        return 1;
    default:
        return 0;
    }
}

void PumpModalMessages(HWND)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            return;
        }
        if (ReachesDisabledOwner(msg.message)) {
            DispatchMessageA(&msg);
        } else {
            DiscardDropMessage(&msg);
        }
    }
}
