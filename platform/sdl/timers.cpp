// Window timers of the SDL2 layer.
//
// Implements: SetTimer and KillTimer for window timers, the WM_TIMER
// messages that PeekMessageA hands out for due timers, and GetTickCount.
// Does not implement: timer callbacks (TIMERPROC), thread timers (no
// window), coalescing hints.
//
// No thread is involved: PeekMessageA asks for a due timer when nothing
// else is waiting, so WM_TIMER comes on the viewer's own thread in its
// queue's order, as under Win32. A timer that is late is delivered once,
// not once per missed period, and its next period starts at delivery.
// Times are SDL's 64-bit milliseconds (SDL 2.0.18), which do not wrap.
#include "platform/sdl/window_internal.h"

namespace {

// Win32 limits timers per process only by memory; the viewer uses one.
const int kMaxTimers = 32;

struct Timer {
    HWND hWnd;
    UINT_PTR id;
    Uint64 period;
    Uint64 due;
};

struct TimerTable {
    Timer timers[kMaxTimers];
    int count;
};

TimerTable g_timers;

Timer* FindTimer(HWND hWnd, UINT_PTR id)
{
    for (int i = 0; i < g_timers.count; i++) {
        if (g_timers.timers[i].hWnd == hWnd && g_timers.timers[i].id == id) {
            return &g_timers.timers[i];
        }
    }
    return NULL;
}

void RemoveTimerAt(int index)
{
    g_timers.timers[index] = g_timers.timers[g_timers.count - 1];
    g_timers.count--;
}

}  // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (!IsWindow(hWnd) || lpTimerFunc != NULL) {
        return 0;
    }
    // Win32 takes periods below 10 ms as 10 ms.
    Uint64 period = uElapse < 10 ? 10 : uElapse;
    Timer* timer = FindTimer(hWnd, nIDEvent);
    if (timer == NULL) {
        if (g_timers.count == kMaxTimers) {
            return 0;
        }
        timer = &g_timers.timers[g_timers.count++];
        timer->hWnd = hWnd;
        timer->id = nIDEvent;
    }
    // Setting an existing timer again starts its period anew.
    timer->period = period;
    timer->due = SDL_GetTicks64() + period;
    return nIDEvent != 0 ? nIDEvent : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    for (int i = 0; i < g_timers.count; i++) {
        if (g_timers.timers[i].hWnd == hWnd && g_timers.timers[i].id == uIDEvent) {
            RemoveTimerAt(i);
            return TRUE;
        }
    }
    return FALSE;
}

void KillTimersOf(HWND hWnd)
{
    for (int i = g_timers.count - 1; i >= 0; i--) {
        if (g_timers.timers[i].hWnd == hWnd) {
            RemoveTimerAt(i);
        }
    }
}

BOOL TakeDueTimer(MSG* msg, BOOL remove)
{
    Uint64 now = SDL_GetTicks64();
    Timer* earliest = NULL;
    for (int i = 0; i < g_timers.count; i++) {
        Timer* timer = &g_timers.timers[i];
        if (timer->due <= now && (earliest == NULL || timer->due < earliest->due)) {
            earliest = timer;
        }
    }
    if (earliest == NULL) {
        return FALSE;
    }
    *msg = MSG{};
    msg->hwnd = earliest->hWnd;
    msg->message = WM_TIMER;
    msg->wParam = earliest->id;
    msg->lParam = 0;
    if (remove) {
        earliest->due = now + earliest->period;
    }
    return TRUE;
}

// The low 32 bits of SDL's milliseconds wrap as Win32's count does.
DWORD GetTickCount(void)
{
    return (DWORD)SDL_GetTicks64();
}
