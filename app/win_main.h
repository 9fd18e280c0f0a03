// The viewer's entry: window creation, the main loop and the teardown.
#ifndef HM_APP_WIN_MAIN_H
#define HM_APP_WIN_MAIN_H

#include "view/viewer_constants.h"
#include "platform/win32.h"

// Creates the window, runs the main loop until ESC or the window's close,
// releases the GL surface and returns 1, the process's exit status.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int nCmdShow);

#endif
