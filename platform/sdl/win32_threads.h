// Win32 thread declarations of the SDL2 layer: work the viewer hands to a
// thread of its own, so that its window keeps answering meanwhile.
//
// Implements: CreateThread (started at once, default stack), waiting for a
// thread's end with WaitForSingleObject, and CloseHandle for thread handles
// (files.cpp dispatches it here).
// Does not implement: suspended starts, thread ids, exit codes, priorities,
// waiting on any other kind of handle.
#ifndef HM_PLATFORM_SDL_WIN32_THREADS_H
#define HM_PLATFORM_SDL_WIN32_THREADS_H

#include "platform/sdl/win32_base.h"
#include "platform/sdl/win32_files.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

// Starts lpStartAddress(lpParameter) on a new thread. dwStackSize and
// dwCreationFlags must be 0, lpThreadAttributes and lpThreadId NULL.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId);

// Waits up to dwMilliseconds (INFINITE: for ever) for the thread to end:
// WAIT_OBJECT_0 once it has, WAIT_TIMEOUT while it runs on.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

#endif
