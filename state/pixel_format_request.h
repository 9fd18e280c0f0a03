// The pixel format the viewer asks for, wherever it makes a GL context: its
// window, and the hidden window that draws off the screen on Windows.
#ifndef HM_STATE_PIXEL_FORMAT_REQUEST_H
#define HM_STATE_PIXEL_FORMAT_REQUEST_H

#include "platform/win32.h"

// Double-buffered RGBA with 24 colour bits and a 32-bit depth buffer; every
// field not set is "no preference".
void SetPixelFormatRequest(PIXELFORMATDESCRIPTOR* pfd);

#endif
