// The projection that follows the client size. Apart from the window's
// surface, so that the companion tool draws with it off the screen.
#ifndef HM_SHELL_GL_PROJECTION_H
#define HM_SHELL_GL_PROJECTION_H

// Viewport and perspective for a client area of w x h pixels.
void ResizeGlSurface(int w, int h);

#endif
