/*
 * Registers its window class on first use and makes overlapped 200 x 150 windows of it at (0, 0)
 * that pass every message to the default procedure.
 */
#include "tests/support/plain_window.h"

static const char kPlainClass[] = "Plain Test Window";

static LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND CreatePlainWindow(const char* title)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = kPlainClass;
        // If registration fails, registered stays false and the next call tries again.
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(0, kPlainClass, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, NULL, NULL,
                           NULL, NULL);
}
