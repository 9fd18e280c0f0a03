// An OpenGL context that draws into a framebuffer of its own, with no window
// on the screen and no display: the tool's render command, the tests of the
// frame, the font and the textures, and the frame benchmark draw the
// viewer's frame there with the viewer's own code. The
// context offers the same fixed-function GL as the viewer's window; frames
// drawn with hDC empty end with a SwapBuffers that does nothing, and the
// frame stays in the framebuffer to be read.
//
// The build picks the context's source: offscreen_egl.cpp (Mesa's
// surfaceless EGL platform, no display server needed) or offscreen_wgl.cpp
// (a hidden window's WGL context on Windows). Both draw into the framebuffer
// object of offscreen_framebuffer.cpp.
#ifndef HM_RENDER_OFFSCREEN_OFFSCREEN_GL_H
#define HM_RENDER_OFFSCREEN_OFFSCREEN_GL_H

#include <stddef.h>

// Makes the context current with a width x height framebuffer bound for
// drawing and reading. Returns 0, with the reason in why, when it cannot;
// nothing is then held.
int OpenOffscreenGl(int width, int height, char* why, size_t whySize);

// Releases the framebuffer and the context.
void CloseOffscreenGl(void);

// The address of a GL function beyond OpenGL 1.1 in the current context, or
// NULL; each platform's source has its own lookup.
void* OffscreenGlFunction(const char* name);

// The framebuffer's colour attachment with its depth buffer, sized to the
// frame and bound; needs a current context. Returns 0, with the reason in
// why, when the GL has no framebuffer objects or refuses the size.
int CreateOffscreenFramebuffer(int width, int height, char* why, size_t whySize);
void DeleteOffscreenFramebuffer(void);

// Reads the bound framebuffer into rgb (3 bytes a pixel, rows packed, the
// bottom row first, as GL keeps them).
void ReadOffscreenPixels(int width, int height, unsigned char* rgb);

#endif
