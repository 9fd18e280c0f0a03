// Desktop form of the message box: a real modal box through SDL2, owned by
// the given window. SDL can show it without a video subsystem, so it also
// works before the window exists.
//
// SDL shows the box and waits for it in a loop of its own (under X11 in a
// process of its own, under Wayland by running zenity): while it waits,
// nothing of the viewer's window would be answered, not even a drag that a
// file manager drops onto it, which then hangs until the file manager gives
// up. So the box is waited for on a thread of its own, and this thread runs
// the modal loop meanwhile: paint and timers reach the owner, its input and
// drops are answered and dropped, as for a disabled owner under Win32.
//
// Under Wayland the box is a window of its own that the compositor places
// and focuses like any other, not one tied to the owner. Without zenity
// there, or with no display at all, the text goes to standard error.
#include <SDL.h>
#include <stdio.h>

#include <atomic>

#include "platform/sdl/modal_loop.h"
#include "platform/sdl/window_internal.h"
#include "platform/win32.h"

namespace {

// One box being shown on its own thread.
struct ShownBox {
    SDL_MessageBoxData data;
    int shown;
    std::atomic<int> closed;
};

int ShowBox(void* argument)
{
    ShownBox* box = (ShownBox*)argument;
    int pressed = IDOK;
    box->shown = SDL_ShowMessageBox(&box->data, &pressed) == 0;
    box->closed.store(1);
    return 0;
}

// Shows the box, keeping the owner answered while it is up when there is a
// window system to answer; 1 when it was shown.
int ShowBoxAnswering(HWND owner, ShownBox* box)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        ShowBox(box);
        return box->shown;
    }
    SDL_Thread* thread = SDL_CreateThread(ShowBox, "message box", box);
    if (thread == NULL) {
        ShowBox(box);
        return box->shown;
    }
    while (!box->closed.load()) {
        PumpModalMessages(owner);
        SDL_Delay(kModalPollMilliseconds);
    }
    SDL_WaitThread(thread, NULL);
    return box->shown;
}

}  // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT)
{
    SDL_MessageBoxButtonData ok = {};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = IDOK;
    ok.text = "OK";

    ShownBox box;
    box.data = SDL_MessageBoxData{};
    box.data.flags = 0;
    box.data.window = SdlWindowOf(hWnd);
    box.data.title = lpCaption ? lpCaption : "Error";
    box.data.message = lpText ? lpText : "";
    box.data.numbuttons = 1;
    box.data.buttons = &ok;
    box.shown = 0;
    box.closed.store(0);

    if (!ShowBoxAnswering(hWnd, &box)) {
        // No display to show it on: the text must still reach the user.
        fprintf(stderr, "%s: %s\n", box.data.title, box.data.message);
    }
    // Input that SDL had queued but not yet handed out when the box closed
    // is dropped too; releases, focus and paint events stay.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        DropInputMadeWhileModal();
    }
    return IDOK;
}
