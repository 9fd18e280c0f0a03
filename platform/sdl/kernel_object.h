// The records behind the layer's kernel handles. Every record starts with
// its kind, so CloseHandle can tell a file from a thread.
#ifndef HM_PLATFORM_SDL_KERNEL_OBJECT_H
#define HM_PLATFORM_SDL_KERNEL_OBJECT_H

#include "platform/win32.h"

enum KernelObjectKind { kKernelFile, kKernelMapping, kKernelThread };

// Closes a thread handle (threads.cpp): the thread runs on to its end on
// its own.
BOOL CloseThreadHandle(HANDLE hObject);

#endif
