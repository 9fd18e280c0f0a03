// The off-screen context on Linux: EGL on Mesa's surfaceless platform, which
// needs no display server, so the tool draws on a server or in CI with no X.
// Mesa picks a GPU's render node when there is one and its software
// rasteriser otherwise.
//
// Implements: OpenOffscreenGl, CloseOffscreenGl, OffscreenGlFunction, and
// the SwapBuffers that RenderFrame ends with.
// Does not implement: a window surface or a pbuffer; a surfaceless context
// has no default framebuffer, so it draws into offscreen_framebuffer.cpp's.
#include <stdio.h>
#include <string.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/win32.h"
#include "render/offscreen/offscreen_gl.h"

namespace {

// The context's private state.
struct EglContext {
    EGLDisplay display;
    EGLContext context;
};

EglContext g_egl = {EGL_NO_DISPLAY, EGL_NO_CONTEXT};

bool HasExtension(const char* list, const char* name)
{
    size_t length = strlen(name);
    for (const char* p = list; p != NULL && (p = strstr(p, name)) != NULL; p += length) {
        bool starts = p == list || p[-1] == ' ';
        bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// Mesa's surfaceless platform came with EGL_MESA_platform_surfaceless
// (Mesa 17); the display is asked for through EGL_EXT_platform_base.
int OpenDisplay(char* why, size_t whySize)
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        getPlatformDisplay == NULL) {
        snprintf(why, whySize, "EGL here has no surfaceless platform (Mesa's EGL is needed)");
        return 0;
    }
    g_egl.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    EGLint major = 0;
    EGLint minor = 0;
    if (g_egl.display == EGL_NO_DISPLAY || !eglInitialize(g_egl.display, &major, &minor)) {
        snprintf(why, whySize, "EGL cannot start its surfaceless platform (error 0x%04X)",
                 (unsigned)eglGetError());
        g_egl.display = EGL_NO_DISPLAY;
        return 0;
    }
    return 1;
}

// A compatibility context, the fixed-function GL the viewer draws with,
// current without any surface (EGL_KHR_surfaceless_context).
int MakeContext(char* why, size_t whySize)
{
    if (!HasExtension(eglQueryString(g_egl.display, EGL_EXTENSIONS),
                      "EGL_KHR_surfaceless_context") ||
        !eglBindAPI(EGL_OPENGL_API)) {
        snprintf(why, whySize, "EGL here offers no desktop OpenGL without a surface");
        return 0;
    }
    // No surface type: the default would ask for windows, which this
    // platform has none of.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                 EGL_NONE};
    EGLConfig config = NULL;
    EGLint configCount = 0;
    if (!eglChooseConfig(g_egl.display, attributes, &config, 1, &configCount) ||
        configCount < 1) {
        snprintf(why, whySize, "EGL offers no configuration for desktop OpenGL");
        return 0;
    }
    g_egl.context = eglCreateContext(g_egl.display, config, EGL_NO_CONTEXT, NULL);
    if (g_egl.context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(g_egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_egl.context)) {
        snprintf(why, whySize, "EGL cannot make an OpenGL context (error 0x%04X)",
                 (unsigned)eglGetError());
        return 0;
    }
    return 1;
}

}  // namespace

int OpenOffscreenGl(int width, int height, char* why, size_t whySize)
{
    if (OpenDisplay(why, whySize) && MakeContext(why, whySize) &&
        CreateOffscreenFramebuffer(width, height, why, whySize)) {
        return 1;
    }
    CloseOffscreenGl();
    return 0;
}

// The display stays initialised: eglTerminate unloads Mesa's driver while
// the driver still holds allocations of its own, which a leak checker then
// reports against a module that is gone. The process ends soon after, and
// EGL keeps one display per platform, so a later open reuses it.
void CloseOffscreenGl(void)
{
    if (g_egl.context != EGL_NO_CONTEXT) {
        DeleteOffscreenFramebuffer();
        eglMakeCurrent(g_egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(g_egl.display, g_egl.context);
    }
    g_egl.display = EGL_NO_DISPLAY;
    g_egl.context = EGL_NO_CONTEXT;
}

void* OffscreenGlFunction(const char* name)
{
    return (void*)eglGetProcAddress(name);
}

// There is nothing to present: the frame stays in the framebuffer object.
BOOL SwapBuffers(HDC)
{
    return TRUE;
}
