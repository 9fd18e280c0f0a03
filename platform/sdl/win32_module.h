// Win32 process-location declarations of the SDL2 layer: where the running
// program's file lies and which folder is the working directory.
//
// Implements: GetModuleFileNameA for the process's own executable,
// GetCurrentDirectoryA, GetCurrentProcessId.
// Does not implement: other modules (libraries), changing directories.
#ifndef HM_PLATFORM_SDL_WIN32_MODULE_H
#define HM_PLATFORM_SDL_WIN32_MODULE_H

#include "platform/sdl/win32_base.h"

typedef HINSTANCE HMODULE;

// The full path of the running program when hModule is NULL. Returns the
// length copied without the terminator; nSize when the path was cut to fit
// (terminated, as Windows Vista and later do); 0 on failure.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// Copies the working directory's full path. Returns its length without the
// terminator, or, when it does not fit, the buffer size it needs with the
// terminator; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);

DWORD GetCurrentProcessId(void);

#endif
