// The X display that the tests of windows draw on. A test that needs one
// fails, saying why, where there is none or it does not answer: a run
// without a display must not pass for one that tested the windows.
#ifndef HM_TESTS_SUPPORT_DISPLAY_H
#define HM_TESTS_SUPPORT_DISPLAY_H

#include <gtest/gtest.h>

// DISPLAY is set and an X server answers there.
::testing::AssertionResult DisplayIsUp();

// A connection to DISPLAY (Xlib's Display), asked again for up to ten
// seconds while the server is busy with the other tests' connections and
// the display's socket is there; NULL when none is had.
struct _XDisplay* OpenTestDisplay();

#endif
