// The layer's last-error code: what a failed call leaves for GetLastError,
// translated from the POSIX error that caused it.
#ifndef HM_PLATFORM_SDL_LAST_ERROR_H
#define HM_PLATFORM_SDL_LAST_ERROR_H

// Sets the last error to the Win32 code closest to errno's value `error`.
void SetLastErrorFromErrno(int error);

#endif
