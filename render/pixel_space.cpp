// Drawing in pixels rather than in the map's plane: the rectangles behind
// the panels' text, and the projection of what stands beside the markers.
#include "render/render.h"

void DrawOverlayRect(float r, float g, float b, float a, int left, int top, int right, int bottom)
{
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2i(left, top);
    glVertex2i(right, top);
    glVertex2i(right, bottom);
    glVertex2i(left, bottom);
    glEnd();
}

void BeginAreaPixels(const ViewGeometry* view)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho((double)view->viewportX, (double)(view->viewportX + view->viewportWidth),
            (double)(view->viewportY + view->viewportHeight), (double)view->viewportY, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void EndAreaPixels(void)
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
