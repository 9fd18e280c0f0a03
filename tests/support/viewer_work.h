// Waiting, in a test, for the viewer's work done off its window's thread (a
// route plan, a dropped picture's import): the posted end is handed to the
// viewer's window procedure, whatever window the test made, as the main
// loop would dispatch it.
#ifndef HM_TESTS_SUPPORT_VIEWER_WORK_H
#define HM_TESTS_SUPPORT_VIEWER_WORK_H

#include <functional>

// Takes the layer's messages, handing the viewer's own (WM_APP and above)
// to ViewerWndProc and dropping the rest, until `done` holds or
// `timeoutMs` have passed. Returns whether `done` held.
bool PumpViewerWorkUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Until no route plan and no picture import is in flight.
bool WaitForViewerWork(int timeoutMs = 20000);

#endif
