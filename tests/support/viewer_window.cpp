/*
 * Creates the viewer's window for tests, with ViewerWndProc as its procedure, and keeps g_state in
 * step with it. Closing it resets g_state. DrawFrameWithoutSwap renders with the device context
 * held back so nothing is presented.
 */
#include "tests/support/viewer_window.h"

#include "state/viewer_state.h"
#include "render/render.h"
#include "shell/gl_surface.h"
#include "shell/viewer_wnd_proc.h"

static const DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static const char kClass[] = "viewer test window";

HWND OpenViewerWindow(int x, int y, int w, int h)
{
    // Registration is done once per process. If it fails, the next call tries again.
    static int registered;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ViewerWndProc;
        wc.lpszClassName = kClass;
        registered = RegisterClassA(&wc) != 0;
    }
    // The state is reset and the client size set before the window is made, so the window
    // procedure sees them during creation.
    ResetViewerState();
    g_state.clientWidth = w;
    g_state.clientHeight = h;
    RECT outer = {0, 0, w, h};
    // The rectangle grows by the frame, so the client area comes out exactly w x h.
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    g_state.hWnd = CreateWindowExA(0, kClass, kClass, kStyle, x, y, outer.right - outer.left,
                                   outer.bottom - outer.top, NULL, NULL, NULL, NULL);
    return g_state.hWnd;
}

void CloseViewerWindow(void)
{
    if (g_state.hWnd != NULL) {
        // The surface is released while the window handle is still valid.
        ReleaseGlSurface(g_state.hWnd);
        DestroyWindow(g_state.hWnd);
        MSG msg;
        // All queued messages on this thread are dropped, so none reach the next test's window.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }
    ResetViewerState();
}

void DrawFrameWithoutSwap(void)
{
    HDC dc = g_state.hDC;
    g_state.hDC = NULL;  // SwapBuffers of no context does nothing
    RenderFrame();
    // The context is restored so that later frames swap as usual.
    g_state.hDC = dc;
}
