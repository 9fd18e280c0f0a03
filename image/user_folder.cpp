#include "image/user_folder.h"

#include <stdio.h>
#include <string.h>

#include "platform/win32.h"

const char kUserMapName[] = "HMmap.bmp";
static const char kProgramFolderName[] = "hm-package-viewer";

// The folder for programs' own files, made by the system when it is missing
// (on Windows it always exists).
static int ProgramsFolder(char* path)
{
    return SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, NULL,
                            SHGFP_TYPE_CURRENT, path) == S_OK;
}

// The system's paths use '\' on Windows and '/' elsewhere; a new name is
// joined with the one the path already has.
static char SeparatorOf(const char* path)
{
    return strchr(path, '\\') != NULL ? '\\' : '/';
}

static int Join(const char* folder, const char* name, char* path, size_t size)
{
    int written = snprintf(path, size, "%s%c%s", folder, SeparatorOf(folder), name);
    return written > 0 && (size_t)written < size;
}

int GetUserFolder(char* path, size_t size)
{
    char programs[MAX_PATH];
    return ProgramsFolder(programs) && Join(programs, kProgramFolderName, path, size);
}

int MakeUserFolder(char* path, size_t size)
{
    if (!GetUserFolder(path, size)) {
        return 0;
    }
    if (!CreateDirectoryA(path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return 0;
    }
    // Something of the folder's name may be there already, and be a file.
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int GetUserMapPath(char* path, size_t size)
{
    char folder[MAX_PATH + 32];
    return GetUserFolder(folder, sizeof folder) && Join(folder, kUserMapName, path, size);
}
