// Where the process runs from, on Linux's /proc and getcwd.
//
// Implements: GetModuleFileNameA for the process's own executable (a NULL
// module), GetCurrentDirectoryA, GetCurrentProcessId.
// Does not implement: modules other than the program itself.
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/win32.h"

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (hModule != NULL || lpFilename == NULL || nSize == 0) {
        return 0;
    }
    // The kernel's link to the executable is already absolute and free of
    // symbolic links, as the path Windows reports is.
    std::string target(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", &target[0], target.size());
    if (length <= 0 || (size_t)length == target.size()) {
        return 0;
    }
    if ((DWORD)length >= nSize) {
        memcpy(lpFilename, target.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        return nSize;
    }
    memcpy(lpFilename, target.data(), (size_t)length);
    lpFilename[length] = '\0';
    return (DWORD)length;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string path(256, '\0');
    while (getcwd(&path[0], path.size()) == NULL) {
        if (errno != ERANGE || path.size() > 65536) {
            return 0;
        }
        path.resize(path.size() * 2);
    }
    size_t length = strlen(path.c_str());
    if (lpBuffer == NULL || length >= nBufferLength) {
        return (DWORD)length + 1;
    }
    memcpy(lpBuffer, path.c_str(), length + 1);
    return (DWORD)length;
}

DWORD GetCurrentProcessId(void)
{
    return (DWORD)getpid();
}
