// The message queue of the SDL2 layer.
//
// Implements: PeekMessageA (never waits), TranslateMessage, DispatchMessageA,
// SendMessageA, PostMessageA, PostQuitMessage, DefWindowProcA.
// Does not implement: GetMessageA, message filters (a window or a range
// given to PeekMessageA is not applied), character messages.
//
// Order of retrieval, as under Win32 as far as the viewer can tell: posted
// messages, then the quit message, then the window system's input (SDL
// events turned into messages), then WM_PAINT for a window that needs it,
// then WM_TIMER for a due timer (timers.cpp).
//
// PostMessageA may be called from any thread (work done off the window's
// thread posts its end); everything else runs on the window's thread.
#include <mutex>

#include "platform/sdl/window_internal.h"

namespace {

// Win32 holds up to 10000 posted messages; a viewer drains its queue on
// every turn, so a far smaller ring is plenty. When full, the newest is lost.
const int kQueueSize = 1024;

struct MessageQueue {
    std::mutex lock;  // over the ring: posts may come from other threads
    MSG ring[kQueueSize];
    int head;
    int count;
    int quitPosted;
    int quitCode;
};

MessageQueue g_queue;

BOOL PushMessage(const MSG* msg)
{
    std::lock_guard<std::mutex> held(g_queue.lock);
    if (g_queue.count == kQueueSize) {
        return FALSE;
    }
    g_queue.ring[(g_queue.head + g_queue.count) % kQueueSize] = *msg;
    g_queue.count++;
    return TRUE;
}

void StampMessage(MSG* msg)
{
    int x = 0;
    int y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_GetGlobalMouseState(&x, &y);
    }
    msg->time = SDL_GetTicks();
    msg->pt.x = x;
    msg->pt.y = y;
}

int QueueFull(void)
{
    std::lock_guard<std::mutex> held(g_queue.lock);
    return g_queue.count == kQueueSize;
}

// Turns the pending SDL events into queued messages; events that make none
// are handled here (expose marks the window for painting, a user resize is
// offered as WM_SIZING).
void DrainSdlEvents(void)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (!QueueFull() && SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            HWND hWnd = WindowFromSdlId(event.window.windowID);
            if (hWnd != NULL && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                hWnd->needsPaint = 1;
            } else if (hWnd != NULL && event.window.event == SDL_WINDOWEVENT_RESIZED) {
                OfferUserResize(hWnd);
            }
        }
        MSG msg = {};
        if (PackSdlEvent(&event, &msg)) {
            StampMessage(&msg);
            if (!PushMessage(&msg)) {
                DiscardDropMessage(&msg);
            }
        }
        // The dropped path or text is ours to release once it is packed.
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
            SDL_free(event.drop.file);
        }
    }
}

BOOL TakeQueued(MSG* lpMsg, UINT wRemoveMsg)
{
    std::lock_guard<std::mutex> held(g_queue.lock);
    if (g_queue.count == 0) {
        return FALSE;
    }
    *lpMsg = g_queue.ring[g_queue.head];
    if ((wRemoveMsg & PM_REMOVE) != 0) {
        g_queue.head = (g_queue.head + 1) % kQueueSize;
        g_queue.count--;
    }
    return TRUE;
}

}  // namespace

BOOL PeekMessageA(MSG* lpMsg, HWND, UINT, UINT, UINT wRemoveMsg)
{
    if (lpMsg == NULL) {
        return FALSE;
    }
    if (TakeQueued(lpMsg, wRemoveMsg)) {
        return TRUE;
    }
    if (g_queue.quitPosted) {
        *lpMsg = MSG{};
        lpMsg->message = WM_QUIT;
        lpMsg->wParam = (WPARAM)g_queue.quitCode;
        StampMessage(lpMsg);
        if ((wRemoveMsg & PM_REMOVE) != 0) {
            g_queue.quitPosted = 0;
        }
        return TRUE;
    }
    DrainSdlEvents();
    if (TakeQueued(lpMsg, wRemoveMsg)) {
        return TRUE;
    }
    // WM_PAINT is never queued: it is made while a window needs painting,
    // until BeginPaint (or the default handling) validates the window.
    for (HWND w = FirstLiveWindow(); w != NULL; w = w->next) {
        if (w->shown && w->needsPaint) {
            *lpMsg = MSG{};
            lpMsg->hwnd = w;
            lpMsg->message = WM_PAINT;
            StampMessage(lpMsg);
            return TRUE;
        }
    }
    if (TakeDueTimer(lpMsg, (wRemoveMsg & PM_REMOVE) != 0)) {
        StampMessage(lpMsg);
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    // Character messages are not made; report whether it was a key message.
    return lpMsg != NULL && (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_KEYUP ||
                             lpMsg->message == WM_SYSKEYDOWN || lpMsg->message == WM_SYSKEYUP);
}

LRESULT DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == NULL || !IsWindow(lpMsg->hwnd)) {
        return 0;
    }
    return lpMsg->hwnd->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd)) {
        return 0;
    }
    return hWnd->proc(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd != NULL && !IsWindow(hWnd)) {
        return FALSE;
    }
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = Msg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    StampMessage(&msg);
    return PushMessage(&msg);
}

void PostQuitMessage(int nExitCode)
{
    g_queue.quitPosted = 1;
    g_queue.quitCode = nExitCode;
}

void DropMessagesFor(HWND hWnd)
{
    std::lock_guard<std::mutex> held(g_queue.lock);
    int kept = 0;
    for (int i = 0; i < g_queue.count; i++) {
        const MSG msg = g_queue.ring[(g_queue.head + i) % kQueueSize];
        if (msg.hwnd != hWnd) {
            g_queue.ring[(g_queue.head + kept) % kQueueSize] = msg;
            kept++;
        } else {
            DiscardDropMessage(&msg);
        }
    }
    g_queue.count = kept;
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM)
{
    switch (Msg) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_SIZING:
        return TRUE;
    default:
        return 0;
    }
}
