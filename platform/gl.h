// OpenGL and GLU for viewer code: the GL headers need the platform's
// declarations first on Windows.
#ifndef HM_PLATFORM_GL_H
#define HM_PLATFORM_GL_H

#include "platform/win32.h"
#include <GL/gl.h>
#include <GL/glu.h>

#endif
