#include "tests/support/offscreen_frame.h"

#include <stdio.h>

#include "core/viewer_state.h"
#include "render/gl_projection.h"
#include "render/offscreen/offscreen_gl.h"
#include "render/render.h"

int OpenOffscreenFrame(int w, int h)
{
    ResetViewerState();
    g_state.clientWidth = w;
    g_state.clientHeight = h;
    char why[256];
    if (!OpenOffscreenGl(w, h, why, sizeof why)) {
        fprintf(stderr, "no OpenGL to draw the frame with: %s\n", why);
        return 0;
    }
    InitGlState();
    ResizeGlSurface(w, h);
    return 1;
}

void UseWhiteFont(void)
{
    static unsigned char white[3] = {255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, g_state.fontTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
    RgbImage picture = {1, 1, white};
    MeasureFontInk(&picture);
}

void CloseOffscreenFrame(void)
{
    CloseOffscreenGl();
    ResetViewerState();
}

void ReadFramePixels(int x, int y, int w, int h, unsigned char* rgb)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}
