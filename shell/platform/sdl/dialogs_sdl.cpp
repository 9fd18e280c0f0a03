// Desktop form of the message box: a real modal box through SDL2, owned by
// the given window. SDL can show it without a video subsystem, so it also
// works before the window exists.
#include <SDL.h>
#include <stdio.h>

#include "shell/platform/sdl/window_internal.h"
#include "shell/platform/win32.h"

namespace {

// What a disabled owner would not have received: key presses, clicks,
// motion, the wheel and dropped files. Releases still count, so that a key
// or button let go while the box was up is not held for ever.
bool AimedAtDisabledOwner(const SDL_Event* event)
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

// Takes SDL's whole queue and puts back, in order, what the owner still gets.
void DropInputMadeDuringBox(void)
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

}  // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT)
{
    SDL_MessageBoxButtonData ok = {};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = IDOK;
    ok.text = "OK";

    SDL_MessageBoxData box = {};
    box.flags = 0;
    box.window = SdlWindowOf(hWnd);
    box.title = lpCaption ? lpCaption : "Error";
    box.message = lpText ? lpText : "";
    box.numbuttons = 1;
    box.buttons = &ok;

    int pressed = IDOK;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No display to show it on: the text must still reach the user.
        fprintf(stderr, "%s: %s\n", box.title, box.message);
    }
    // The box is modal: presses, clicks and drops aimed at the viewer's
    // window while it was up are dropped, as for a disabled owner window.
    // Releases, focus and paint events stay.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        DropInputMadeDuringBox();
    }
    return IDOK;
}
