/*
 * Runs one pass of a modal dialog's loop: painting, sizing, focus, destroy and timer messages are
 * dispatched, and the rest are discarded.
 */
#include "shell/platform/sdl/modal_loop.h"

#include "shell/platform/sdl/window_internal.h"

static int ReachesDisabledOwner(UINT message)
{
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
            // Posted again so the main loop still ends after the dialog.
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
