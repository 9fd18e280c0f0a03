/*
 * Draws a package's marker, its shape chosen by PackageHeightClass(z): a triangle pointing down
 * for low, one pointing up for high, and a square for any other class. DrawMarkerShape wraps its
 * vertices in its own glBegin/glEnd around the origin. EmitMarkerTriangles only emits vertices, so
 * a caller can batch many markers into one triangle draw. Both compute the same half-sizes, so a
 * size changed in one must be changed in the other to keep the shapes alike.
 */
#include "render/marker_shape.h"

#include "state/viewer_state.h"
#include "platform/gl.h"

void DrawMarkerShape(float z, float scale)
{
    // At scale 1, t is 0.01, so a triangle spans 0.02 units across and top to bottom.
    const float t = 0.01f * scale;  // the triangles' half-size
    const float q = 0.008f * scale;  // the square's half-size
    switch (PackageHeightClass(z)) {
    case kHeightLow:
        glBegin(GL_TRIANGLES);
        glVertex2f(-t, t);
        glVertex2f(t, t);
        glVertex2f(0.0f, -t);
        glEnd();
        break;
    case kHeightHigh:
        glBegin(GL_TRIANGLES);
        glVertex2f(0.0f, t);
        glVertex2f(t, -t);
        glVertex2f(-t, -t);
        glEnd();
        break;
    default:
        glBegin(GL_QUADS);
        glVertex2f(q, -q);
        glVertex2f(-q, -q);
        glVertex2f(-q, q);
        glVertex2f(q, q);
        glEnd();
        break;
    }
}

void EmitMarkerTriangles(float x, float y, float depth, float z, float scale)
{
    const float t = 0.01f * scale;
    const float q = 0.008f * scale;
    switch (PackageHeightClass(z)) {
    case kHeightLow:
        glVertex3f(x - t, y + t, depth);
        glVertex3f(x + t, y + t, depth);
        glVertex3f(x, y - t, depth);
        break;
    case kHeightHigh:
        glVertex3f(x, y + t, depth);
        glVertex3f(x + t, y - t, depth);
        glVertex3f(x - t, y - t, depth);
        break;
    // The square becomes two triangles that share the diagonal from (x+q, y-q) to (x-q, y+q), so
    // six vertices are emitted here.
    default:
        glVertex3f(x + q, y - q, depth);
        glVertex3f(x - q, y - q, depth);
        glVertex3f(x - q, y + q, depth);
        glVertex3f(x + q, y - q, depth);
        glVertex3f(x - q, y + q, depth);
        glVertex3f(x + q, y + q, depth);
        break;
    }
}
