// Files dropped onto a window of the layer as SDL reports a drop: the
// begin, the files, the complete, on SDL's queue. The tests of drops, of a
// dropped savegame and of a dropped map share it.
#ifndef HM_TESTS_SUPPORT_SDL_DROP_H
#define HM_TESTS_SUPPORT_SDL_DROP_H

#include <string>
#include <vector>

#include "platform/win32.h"

// Pushes one drop of these files for hWnd, or, with namesWindow false, for
// no window (as SDL's Wayland driver reports drops).
void PushSdlDrop(HWND hWnd, const std::vector<std::string>& files, bool namesWindow = true);

// Takes messages off the queue up to the WM_DROPFILES a pushed drop
// becomes; its drop, or NULL when none came. The messages before it are
// dropped.
HDROP TakeDropMessage(void);

#endif
