// The framebuffer object the off-screen context draws into: an RGBA colour
// buffer and a depth buffer, as the viewer's window has. Framebuffer objects
// came with OpenGL 3.0 (and GL_ARB_framebuffer_object before it); their
// functions are looked up at run time, as the Windows GL exports only 1.1.
#include <stdio.h>
#include <string.h>

#include "platform/gl.h"
#include <GL/glext.h>

#include "render/offscreen/offscreen_gl.h"

namespace {

// GL entry points resolved at run time through OffscreenGlFunction; none may be called unless
// LookUpFunctions found all of them.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
};

// The framebuffer's private state.
struct Framebuffer {
    FramebufferFunctions gl;
    GLuint framebuffer;
    GLuint colour;
    GLuint depth;
};

// The one framebuffer in use; a name of 0 in any field means that object was never made and is not
// deleted.
Framebuffer g_framebuffer;

// Resolves every name even after one fails, and returns nonzero only when all nine pointers are
// non-NULL.
int LookUpFunctions(FramebufferFunctions* gl)
{
    gl->genFramebuffers = (PFNGLGENFRAMEBUFFERSPROC)OffscreenGlFunction("glGenFramebuffers");
    gl->bindFramebuffer = (PFNGLBINDFRAMEBUFFERPROC)OffscreenGlFunction("glBindFramebuffer");
    gl->deleteFramebuffers =
        (PFNGLDELETEFRAMEBUFFERSPROC)OffscreenGlFunction("glDeleteFramebuffers");
    gl->genRenderbuffers = (PFNGLGENRENDERBUFFERSPROC)OffscreenGlFunction("glGenRenderbuffers");
    gl->bindRenderbuffer = (PFNGLBINDRENDERBUFFERPROC)OffscreenGlFunction("glBindRenderbuffer");
    gl->deleteRenderbuffers =
        (PFNGLDELETERENDERBUFFERSPROC)OffscreenGlFunction("glDeleteRenderbuffers");
    gl->renderbufferStorage =
        (PFNGLRENDERBUFFERSTORAGEPROC)OffscreenGlFunction("glRenderbufferStorage");
    gl->framebufferRenderbuffer =
        (PFNGLFRAMEBUFFERRENDERBUFFERPROC)OffscreenGlFunction("glFramebufferRenderbuffer");
    gl->checkFramebufferStatus =
        (PFNGLCHECKFRAMEBUFFERSTATUSPROC)OffscreenGlFunction("glCheckFramebufferStatus");
    return gl->genFramebuffers && gl->bindFramebuffer && gl->deleteFramebuffers &&
           gl->genRenderbuffers && gl->bindRenderbuffer && gl->deleteRenderbuffers &&
           gl->renderbufferStorage && gl->framebufferRenderbuffer && gl->checkFramebufferStatus;
}

}  // namespace

int CreateOffscreenFramebuffer(int width, int height, char* why, size_t whySize)
{
    Framebuffer* fb = &g_framebuffer;
    // Zeroing first leaves every name at 0 on the early returns below, so a later
    // DeleteOffscreenFramebuffer deletes nothing that was never generated.
    memset(fb, 0, sizeof *fb);
    if (!LookUpFunctions(&fb->gl)) {
        snprintf(why, whySize, "OpenGL %s has no framebuffer objects (OpenGL 3.0 needed)",
                 (const char*)glGetString(GL_VERSION));
        return 0;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // Checked before any allocation, so an oversized frame gets a clear reason: with a largest of
    // 8192, a 10000 x 600 frame is refused here.
    if (width > largest || height > largest) {
        snprintf(why, whySize, "this OpenGL draws at most %d x %d pixels off the screen",
                 (int)largest, (int)largest);
        return 0;
    }

    // The framebuffer is bound first because framebufferRenderbuffer attaches to whatever is bound
    // to GL_FRAMEBUFFER.
    fb->gl.genFramebuffers(1, &fb->framebuffer);
    fb->gl.bindFramebuffer(GL_FRAMEBUFFER, fb->framebuffer);
    fb->gl.genRenderbuffers(1, &fb->colour);
    fb->gl.bindRenderbuffer(GL_RENDERBUFFER, fb->colour);
    fb->gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb->gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   fb->colour);
    fb->gl.genRenderbuffers(1, &fb->depth);
    fb->gl.bindRenderbuffer(GL_RENDERBUFFER, fb->depth);
    fb->gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    fb->gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                   fb->depth);

    GLenum status = fb->gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    // The error flag catches a failure in any call above, such as storage that could not be
    // allocated, which the status alone may not report.
    GLenum error = glGetError();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        // Most often memory: a large frame needs 8 bytes a pixel.
        snprintf(why, whySize,
                 "OpenGL cannot make a framebuffer of %d x %d pixels (status 0x%04X, "
                 "error 0x%04X)",
                 width, height, (unsigned)status, (unsigned)error);
        // Frees whichever of the three names were already generated before returning.
        DeleteOffscreenFramebuffer();
        return 0;
    }
    // Drawing and ReadOffscreenPixels both use the colour attachment in place of a default buffer.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return 1;
}

void DeleteOffscreenFramebuffer(void)
{
    Framebuffer* fb = &g_framebuffer;
    // Unbinding before deletion leaves framebuffer 0 bound; the renderbuffers are deleted after
    // the framebuffer that refers to them.
    if (fb->framebuffer != 0) {
        fb->gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        fb->gl.deleteFramebuffers(1, &fb->framebuffer);
    }
    if (fb->colour != 0) {
        fb->gl.deleteRenderbuffers(1, &fb->colour);
    }
    if (fb->depth != 0) {
        fb->gl.deleteRenderbuffers(1, &fb->depth);
    }
    // Clearing makes a second call a no-op and lets CreateOffscreenFramebuffer start from zero.
    memset(fb, 0, sizeof *fb);
}

void ReadOffscreenPixels(int width, int height, unsigned char* rgb)
{
    // Alignment 1 packs rows at width * 3 bytes with no padding. With the default of 4, a width of
    // 101 would pad each 303-byte row to 304 and overrun a buffer of width * height * 3 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}
