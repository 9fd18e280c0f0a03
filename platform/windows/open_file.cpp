// Opening a file for reading on Windows: through CreateFileA, so that the
// file may be shared with a game that rewrites or renames it while it is
// read, and devices ("CON", "NUL", a serial port) are refused.
//
// Implements: OpenFileForReading.
// Does not implement: anything but files on a disk.
#include <fcntl.h>
#include <io.h>

#include "platform/file_access.h"
#include "platform/win32.h"

FILE* OpenFileForReading(const char* path, int64_t* size)
{
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
        return NULL;
    }
    LARGE_INTEGER length;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        CloseHandle(handle);
        return NULL;
    }
    int fd = _open_osfhandle((intptr_t)handle, _O_RDONLY | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return NULL;
    }
    FILE* file = _fdopen(fd, "rb");
    if (file == NULL) {
        _close(fd);  // closes the handle too
        return NULL;
    }
    *size = (int64_t)length.QuadPart;
    return file;
}
