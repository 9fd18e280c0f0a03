// Threads of the SDL2 layer, on POSIX threads.
//
// Implements: CreateThread, WaitForSingleObject and CloseHandle for threads.
// Does not implement: anything beyond starting work, waiting for its end
// and letting it go (see win32_threads.h).
//
// Closing the handle of a thread that still runs detaches it, as a closed
// Win32 handle lets its thread run on. What the thread itself needs is its
// own (ThreadLaunch), so the handle's record may go at any time.
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <time.h>

#include "platform/sdl/kernel_object.h"
#include "platform/sdl/last_error.h"
#include "platform/win32.h"

namespace {

struct ThreadObject {
    KernelObjectKind kind;  // kKernelThread; first, as in every kernel record
    pthread_t thread;
    int joined;
};

// What the new thread runs; the thread frees it.
struct ThreadLaunch {
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
};

void* RunThread(void* argument)
{
    ThreadLaunch launch = *(ThreadLaunch*)argument;
    free(argument);
    launch.start(launch.parameter);
    return NULL;
}

ThreadObject* ThreadOf(HANDLE handle)
{
    ThreadObject* object = (ThreadObject*)handle;
    if (object == NULL || handle == INVALID_HANDLE_VALUE || object->kind != kKernelThread) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return object;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (lpThreadAttributes != NULL || dwStackSize != 0 || dwCreationFlags != 0 ||
        lpThreadId != NULL || lpStartAddress == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    ThreadObject* object = (ThreadObject*)calloc(1, sizeof(ThreadObject));
    ThreadLaunch* launch = (ThreadLaunch*)malloc(sizeof(ThreadLaunch));
    if (object == NULL || launch == NULL) {
        free(object);
        free(launch);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    object->kind = kKernelThread;
    launch->start = lpStartAddress;
    launch->parameter = lpParameter;
    if (pthread_create(&object->thread, NULL, RunThread, launch) != 0) {
        free(object);
        free(launch);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    return object;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    ThreadObject* object = ThreadOf(hHandle);
    if (object == NULL) {
        return WAIT_FAILED;
    }
    if (object->joined) {
        return WAIT_OBJECT_0;
    }
    int result;
    if (dwMilliseconds == INFINITE) {
        result = pthread_join(object->thread, NULL);
    } else {
        struct timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += (time_t)(dwMilliseconds / 1000u);
        until.tv_nsec += (long)(dwMilliseconds % 1000u) * 1000000L;
        if (until.tv_nsec >= 1000000000L) {
            until.tv_sec++;
            until.tv_nsec -= 1000000000L;
        }
        result = pthread_timedjoin_np(object->thread, NULL, &until);
    }
    if (result == ETIMEDOUT || result == EBUSY) {
        return WAIT_TIMEOUT;
    }
    if (result != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    object->joined = 1;
    return WAIT_OBJECT_0;
}

BOOL CloseThreadHandle(HANDLE hObject)
{
    ThreadObject* object = ThreadOf(hObject);
    if (object == NULL) {
        return FALSE;
    }
    if (!object->joined) {
        pthread_detach(object->thread);
    }
    free(object);
    return TRUE;
}
