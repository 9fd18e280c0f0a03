#include "tests/support/display.h"

#include <X11/Xlib.h>
#include <stdlib.h>

::testing::AssertionResult DisplayIsUp()
{
    const char* name = getenv("DISPLAY");
    if (name == NULL || name[0] == '\0') {
        return ::testing::AssertionFailure()
               << "this test needs a display, and DISPLAY is not set (./scripts/test starts "
                  "one; or run it under xvfb-run)";
    }
    Display* display = XOpenDisplay(name);
    if (display == NULL) {
        return ::testing::AssertionFailure()
               << "this test needs a display, and none answers at DISPLAY=" << name;
    }
    XCloseDisplay(display);
    return ::testing::AssertionSuccess();
}
