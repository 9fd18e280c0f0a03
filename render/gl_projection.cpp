#include "render/gl_projection.h"

#include "state/viewer_state.h"

void ResizeGlSurface(int w, int h)
{
    // A minimised window reports an empty client area; its aspect would be
    // undefined, so the last good projection stays until it is restored.
    if (w <= 0 || h <= 0) {
        return;
    }
    g_state.clientWidth = w;
    g_state.clientHeight = h;
    g_state.aspect = (float)w / (float)h;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, g_state.aspect, kNearPlane, kFarPlane);
    glViewport(0, 0, w, h);
}
