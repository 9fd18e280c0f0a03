/*
 * Builds the viewer's global state and GL context with no window, draws frames and reads their
 * pixels back, and swaps in test packages. Every function acts on g_state; the drawing and reading
 * calls need a successful OpenOffscreenFrame first, and CloseOffscreenFrame undoes it.
 */
#include "tests/support/offscreen_frame.h"

#include <stdio.h>
#include <stdlib.h>

#include "state/viewer_state.h"
#include "render/gl_projection.h"
#include "render/offscreen/offscreen_gl.h"
#include "render/render.h"

int OpenOffscreenFrame(int w, int h)
{
    // Reset before the context is made, so the client size set next is the one InitGlState and
    // ResizeGlSurface see.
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
    // A one-pixel white texture: wherever a glyph samples the font, it gets white.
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
    // Rows are packed with no padding; at the default alignment of 4, a 5-pixel row (15 bytes)
    // would be padded to 16 and overrun a buffer of w * h * 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

std::vector<unsigned char> DrawFramePixels(void)
{
    RenderFrame();
    std::vector<unsigned char> pixels((size_t)g_state.clientWidth * g_state.clientHeight * 3);
    ReadFramePixels(0, 0, g_state.clientWidth, g_state.clientHeight, pixels.data());
    return pixels;
}

void SetFramePackages(const std::vector<PackageEntry>& entries)
{
    free(g_state.packages.entries);
    // At least one entry is allocated, so an empty list still holds a block, with capacity 1 and a
    // count of 0.
    size_t count = entries.empty() ? 1 : entries.size();
    g_state.packages.entries = (PackageEntry*)malloc(sizeof(PackageEntry) * count);
    for (size_t i = 0; i < entries.size(); i++) {
        g_state.packages.entries[i] = entries[i];
    }
    g_state.packages.packageCount = (int)entries.size();
    g_state.packages.capacity = (int)count;
}
