/*
 * Fills the descriptor from zero, so each unset field means no preference.
 */
#include "state/pixel_format_request.h"

#include <string.h>

void SetPixelFormatRequest(PIXELFORMATDESCRIPTOR* pfd)
{
    memset(pfd, 0, sizeof(*pfd));
    pfd->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd->nVersion = 1;
    pfd->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd->iPixelType = PFD_TYPE_RGBA;
    pfd->cColorBits = 24;
    pfd->cDepthBits = 32;
    pfd->iLayerType = PFD_MAIN_PLANE;
}
