#include "tests/support/display.h"

#include <X11/Xlib.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// False only for a local display (":N" or ":N.S") whose socket is missing.
static bool LocalSocketMayExist(const char* name)
{
    if (name[0] != ':') {
        return true;
    }
    std::string number(name + 1);
    number = number.substr(0, number.find('.'));
    return access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0;
}

Display* OpenTestDisplay()
{
    const char* name = getenv("DISPLAY");
    if (name == NULL || name[0] == '\0') {
        return NULL;
    }
    // A server busy with the other tests' connections may turn one away for
    // a moment. A local display with no socket at all is not there, and is
    // not waited for.
    Display* display = XOpenDisplay(name);
    for (int tries = 0; display == NULL && tries < 100 && LocalSocketMayExist(name); tries++) {
        usleep(100000);
        display = XOpenDisplay(name);
    }
    return display;
}

::testing::AssertionResult DisplayIsUp()
{
    const char* name = getenv("DISPLAY");
    if (name == NULL || name[0] == '\0') {
        return ::testing::AssertionFailure()
               << "this test needs a display, and DISPLAY is not set (./scripts/test starts "
                  "one; or run it under xvfb-run)";
    }
    Display* display = OpenTestDisplay();
    if (display == NULL) {
        return ::testing::AssertionFailure()
               << "this test needs a display, and none answers at DISPLAY=" << name;
    }
    XCloseDisplay(display);
    return ::testing::AssertionSuccess();
}
