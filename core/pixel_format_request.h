// The pixel format the viewer asks for, wherever it makes a GL context: its
// window, and the hidden window that draws off the screen on Windows.
#ifndef HM_CORE_PIXEL_FORMAT_REQUEST_H
#define HM_CORE_PIXEL_FORMAT_REQUEST_H

#include "shell/platform/win32.h"

// Double-buffered RGBA with 24 colour bits and a 32-bit depth buffer; every
// field not set is "no preference".
void SetPixelFormatRequest(PIXELFORMATDESCRIPTOR* pfd);

#endif
