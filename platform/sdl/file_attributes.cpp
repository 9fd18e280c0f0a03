// File attributes and full paths of the SDL2 layer, on POSIX stat and getcwd.
//
// Implements: GetFileAttributesExA (standard information: attributes,
// times, size), GetFullPathNameA.
// Does not implement: other information levels, hidden or system
// attributes (POSIX has none), "." and ".." folding in full paths (the path
// is only made absolute; the kernel resolves the rest when it is opened).
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl/file_time.h"
#include "platform/win32.h"

// Seconds from 1601-01-01, where FILETIME counts from, to the POSIX epoch.
static const uint64_t kEpochDifferenceSeconds = 11644473600ull;

FILETIME FileTimeFromTimespec(const struct timespec* time)
{
    uint64_t ticks = ((uint64_t)time->tv_sec + kEpochDifferenceSeconds) * 10000000ull +
                     (uint64_t)time->tv_nsec / 100u;
    FILETIME result;
    result.dwLowDateTime = (DWORD)ticks;
    result.dwHighDateTime = (DWORD)(ticks >> 32);
    return result;
}

BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                          LPVOID lpFileInformation)
{
    struct stat info;
    if (lpFileName == NULL || lpFileInformation == NULL ||
        fInfoLevelId != GetFileExInfoStandard || stat(lpFileName, &info) != 0) {
        return FALSE;
    }
    WIN32_FILE_ATTRIBUTE_DATA* data = (WIN32_FILE_ATTRIBUTE_DATA*)lpFileInformation;
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    data->dwFileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    data->ftCreationTime = FileTimeFromTimespec(&info.st_ctim);
    data->ftLastAccessTime = FileTimeFromTimespec(&info.st_atim);
    data->ftLastWriteTime = FileTimeFromTimespec(&info.st_mtim);
    uint64_t size = S_ISREG(info.st_mode) ? (uint64_t)info.st_size : 0;
    data->nFileSizeHigh = (DWORD)(size >> 32);
    data->nFileSizeLow = (DWORD)size;
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                       LPSTR* lpFilePart)
{
    if (lpFileName == NULL || lpFileName[0] == '\0') {
        return 0;
    }
    char* cwd = NULL;
    if (lpFileName[0] != '/') {
        cwd = getcwd(NULL, 0);
        if (cwd == NULL) {
            return 0;
        }
    }
    size_t prefix = cwd != NULL ? strlen(cwd) : 0;
    // The working directory "/" already ends in the separator.
    int separator = cwd != NULL && (prefix == 0 || cwd[prefix - 1] != '/');
    size_t length = prefix + (size_t)separator + strlen(lpFileName);
    if (length + 1 > (size_t)nBufferLength || lpBuffer == NULL) {
        free(cwd);
        return length + 1 > 0xFFFFFFFFu ? 0 : (DWORD)(length + 1);
    }
    char* out = lpBuffer;
    if (cwd != NULL) {
        memcpy(out, cwd, prefix);
        out += prefix;
        if (separator) {
            *out++ = '/';
        }
    }
    strcpy(out, lpFileName);
    free(cwd);
    if (lpFilePart != NULL) {
        char* slash = strrchr(lpBuffer, '/');
        *lpFilePart = slash != NULL && slash[1] != '\0' ? slash + 1 : NULL;
    }
    return (DWORD)length;
}
