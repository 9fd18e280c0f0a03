// The off-screen context on Windows: the WGL context of a window that is
// never shown. A hidden window's own pixels belong to no one on the screen,
// so the frame is drawn into offscreen_framebuffer.cpp's framebuffer object
// instead; the window only carries the context.
//
// Implements: OpenOffscreenGl, CloseOffscreenGl, OffscreenGlFunction.
// Does not implement: SwapBuffers, which is GDI's; RenderFrame is run with
// hDC empty, so its swap does nothing.
#include <stdio.h>
#include <string.h>

#include "state/pixel_format_request.h"
#include "render/offscreen/offscreen_gl.h"
#include "platform/gl.h"

namespace {

const char kClassName[] = "hm-package-viewer off-screen";

// The context's private state, released in reverse order of creation.
struct WglContext {
    HWND window;
    HDC dc;
    HGLRC context;
    int classRegistered;
};

WglContext g_wgl;

int MakeHiddenWindow(char* why, size_t whySize)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    g_wgl.classRegistered = RegisterClassA(&wc) != 0;
    // Never shown: no WS_VISIBLE and no ShowWindow.
    g_wgl.window = CreateWindowExA(0, kClassName, kClassName, WS_POPUP, 0, 0, 16, 16, NULL, NULL,
                                   instance, NULL);
    g_wgl.dc = g_wgl.window != NULL ? GetDC(g_wgl.window) : NULL;
    if (g_wgl.dc == NULL) {
        snprintf(why, whySize, "Windows cannot make a hidden window (error %lu)",
                 (unsigned long)GetLastError());
        return 0;
    }
    return 1;
}

// The viewer's own request: RGBA, 24 colour bits, a depth buffer.
int MakeContext(char* why, size_t whySize)
{
    PIXELFORMATDESCRIPTOR pfd;
    SetPixelFormatRequest(&pfd);
    int format = ChoosePixelFormat(g_wgl.dc, &pfd);
    if (format == 0 || !SetPixelFormat(g_wgl.dc, format, &pfd)) {
        snprintf(why, whySize, "Windows offers no OpenGL pixel format (error %lu)",
                 (unsigned long)GetLastError());
        return 0;
    }
    g_wgl.context = wglCreateContext(g_wgl.dc);
    if (g_wgl.context == NULL || !wglMakeCurrent(g_wgl.dc, g_wgl.context)) {
        snprintf(why, whySize, "Windows cannot make an OpenGL context (error %lu)",
                 (unsigned long)GetLastError());
        return 0;
    }
    return 1;
}

}  // namespace

int OpenOffscreenGl(int width, int height, char* why, size_t whySize)
{
    if (MakeHiddenWindow(why, whySize) && MakeContext(why, whySize) &&
        CreateOffscreenFramebuffer(width, height, why, whySize)) {
        return 1;
    }
    CloseOffscreenGl();
    return 0;
}

void CloseOffscreenGl(void)
{
    if (g_wgl.context != NULL) {
        DeleteOffscreenFramebuffer();
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(g_wgl.context);
    }
    if (g_wgl.dc != NULL) {
        ReleaseDC(g_wgl.window, g_wgl.dc);
    }
    if (g_wgl.window != NULL) {
        DestroyWindow(g_wgl.window);
    }
    if (g_wgl.classRegistered) {
        UnregisterClassA(kClassName, GetModuleHandleA(NULL));
    }
    memset(&g_wgl, 0, sizeof g_wgl);
}

void* OffscreenGlFunction(const char* name)
{
    return (void*)wglGetProcAddress(name);
}
