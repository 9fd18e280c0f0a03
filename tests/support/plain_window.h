// A window of the layer whose procedure does nothing of its own, for tests
// of the queue, timers, drops and of window procedures called directly.
#ifndef HM_TESTS_SUPPORT_PLAIN_WINDOW_H
#define HM_TESTS_SUPPORT_PLAIN_WINDOW_H

#include "platform/win32.h"

// A 200 x 150 window with the given title, not shown; NULL without a display.
HWND CreatePlainWindow(const char* title);

#endif
