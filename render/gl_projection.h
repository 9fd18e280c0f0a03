// The projection that follows the client size: the window's size messages
// set it, and so does everything that draws the frame off the screen.
#ifndef HM_RENDER_GL_PROJECTION_H
#define HM_RENDER_GL_PROJECTION_H

// Viewport and perspective for a client area of w x h pixels.
void ResizeGlSurface(int w, int h);

#endif
