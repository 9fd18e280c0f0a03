#include "state/file_name.h"

#include "platform/win32.h"

const char* FileNameOfPath(const char* path, char* buffer, size_t size)
{
    // The path is already absolute, so the platform only finds its last part.
    char* name = NULL;
    DWORD length = GetFullPathNameA(path, (DWORD)size, buffer, &name);
    if (length == 0 || length >= size || name == NULL) {
        return path;
    }
    return name;
}
