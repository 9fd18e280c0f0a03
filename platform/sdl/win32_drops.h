// Win32 drop declarations of the SDL2 layer: files dropped onto a window.
//
// Implements: DragAcceptFiles, WM_DROPFILES with a drop handle,
// DragQueryFileA and DragFinish.
// Does not implement: DragQueryPoint, OLE drag and drop, dropped text.
#ifndef HM_PLATFORM_SDL_WIN32_DROPS_H
#define HM_PLATFORM_SDL_WIN32_DROPS_H

#include "platform/sdl/win32_base.h"

struct HDROP__;
typedef struct HDROP__* HDROP;

// A window that accepts files gets WM_DROPFILES with the drop in wParam; the
// window procedure owns the drop until it calls DragFinish.
void DragAcceptFiles(HWND hWnd, BOOL fAccept);

// With iFile 0xFFFFFFFF: the number of files. With lpszFile NULL: the length
// of file iFile's path without the terminator. Otherwise copies at most
// cch - 1 characters and a terminator and returns the characters copied;
// 0 for a file that is not in the drop.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);

#endif
