/*
 * Drains the thread's queue, hands messages of WM_APP and above straight to ViewerWndProc, and
 * polls `done` every 2 ms until it holds or the time runs out.
 */
#include "tests/support/viewer_work.h"

#include <SDL.h>

#include "state/viewer_state.h"
#include "platform/win32.h"
#include "shell/viewer_wnd_proc.h"

bool PumpViewerWorkUntil(const std::function<bool()>& done, int timeoutMs)
{
    Uint32 start = SDL_GetTicks();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message >= WM_APP) {
                ViewerWndProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            }
        }
        // `done` is checked after the drain, so a just-posted end message is handled first.
        if (done()) {
            return true;
        }
        // The unsigned difference stays right when the tick count wraps.
        if ((int)(SDL_GetTicks() - start) > timeoutMs) {
            return false;
        }
        SDL_Delay(2);
    }
}

bool WaitForViewerWork(int timeoutMs)
{
    return PumpViewerWorkUntil(
        [] { return g_state.route.planning == NULL && g_state.droppedMap.importing == NULL; },
        timeoutMs);
}
