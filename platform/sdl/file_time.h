// POSIX times as Win32 file times, for the layer's file services.
#ifndef HM_PLATFORM_SDL_FILE_TIME_H
#define HM_PLATFORM_SDL_FILE_TIME_H

#include <time.h>

#include "platform/win32.h"

// 100-nanosecond intervals since 1601-01-01 (UTC).
FILETIME FileTimeFromTimespec(const struct timespec* time);

#endif
