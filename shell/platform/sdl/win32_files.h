// Win32 file and local-memory declarations of the SDL2 layer: opening a file
// read-only, mapping it whole into memory, and the local heap.
//
// Implements: CreateFileA for reading existing regular files, GetFileSize,
// CreateFileMappingA and MapViewOfFile for read-only views of a whole file,
// UnmapViewOfFile, CloseHandle for files and mappings, the standard
// attributes of a file by name (GetFileAttributesExA), GetFullPathNameA,
// LocalAlloc and LocalFree.
// Does not implement: writing, creating or sharing files, named mappings,
// views of part of a file, security attributes, templates.
#ifndef HM_SHELL_PLATFORM_SDL_WIN32_FILES_H
#define HM_SHELL_PLATFORM_SDL_WIN32_FILES_H

#include "shell/platform/sdl/win32_base.h"

#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x00000001u
#define OPEN_EXISTING 3u
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define PAGE_READONLY 0x02u
#define FILE_MAP_READ 0x0004u
#define LMEM_FIXED 0x0000u
#define LMEM_ZEROINIT 0x0040u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

typedef DWORD* LPDWORD;

// 100-nanosecond intervals since 1601-01-01 (UTC), low half first.
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA;

static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36, "WIN32_FILE_ATTRIBUTE_DATA layout");
// Never filled in by the viewer; only ever passed as NULL.
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                          DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                          LPCSTR lpName);
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
BOOL CloseHandle(HANDLE hObject);

// Attributes, size and times of the file or folder at lpFileName; FALSE
// when there is none. The creation time is the time of the last status
// change, which is what POSIX keeps.
BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                          LPVOID lpFileInformation);

// The path made absolute against the working directory, as a string; the
// length without the terminator, or the buffer size needed (terminator
// included) when nBufferLength is too small; 0 on failure. lpFilePart, when
// given, points at the last part of the path in lpBuffer.
DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                       LPSTR* lpFilePart);

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
// Returns NULL on success, the block itself on failure, as Win32 does.
HLOCAL LocalFree(HLOCAL hMem);

#endif
