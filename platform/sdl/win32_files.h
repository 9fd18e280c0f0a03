// Win32 file and local-memory declarations of the SDL2 layer: opening a file
// read-only, mapping it whole into memory, and the local heap.
//
// Implements: CreateFileA for reading existing regular files, for querying
// any existing file, and for writing new ones; GetFileSize, GetFileType,
// GetFileInformationByHandle, WriteFile, FlushFileBuffers, MoveFileExA,
// ReplaceFileA, DeleteFileA, CreateDirectoryA; CreateFileMappingA and
// MapViewOfFile for read-only views from a file's start, UnmapViewOfFile,
// CloseHandle for files and mappings; the standard attributes of a file by name
// (GetFileAttributesExA), GetFullPathNameA; GetLastError and SetLastError;
// LocalAlloc and LocalFree.
// Does not implement: reading through handles (the C library reads), sharing
// modes (POSIX has none), overlapped writes, named mappings, views from an
// offset, security attributes (a new folder is the user's alone), templates.
#ifndef HM_PLATFORM_SDL_WIN32_FILES_H
#define HM_PLATFORM_SDL_WIN32_FILES_H

#include "platform/sdl/win32_base.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
#define FILE_TYPE_UNKNOWN 0x0000u
#define FILE_TYPE_DISK 0x0001u
#define FILE_TYPE_CHAR 0x0002u
#define FILE_TYPE_PIPE 0x0003u

// The error codes the layer reports through GetLastError.
#define ERROR_SUCCESS 0u
#define ERROR_INVALID_FUNCTION 1u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_GEN_FAILURE 31u
#define ERROR_HANDLE_DISK_FULL 39u
#define ERROR_FILE_EXISTS 80u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_DISK_FULL 112u
#define ERROR_FILENAME_EXCED_RANGE 206u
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

typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

static_assert(sizeof(BY_HANDLE_FILE_INFORMATION) == 52, "BY_HANDLE_FILE_INFORMATION layout");
// Only ever passed as NULL: writes here are never overlapped.
typedef struct _OVERLAPPED* LPOVERLAPPED;
// Never filled in by the viewer; only ever passed as NULL.
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Three uses: GENERIC_READ with OPEN_EXISTING opens a regular file for
// reading and never waits (a FIFO, device or folder is refused); access 0
// with OPEN_EXISTING opens any existing file except a folder, only to ask
// what it is; GENERIC_WRITE with CREATE_NEW or CREATE_ALWAYS makes a file
// for writing. Failures leave their reason for GetLastError.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// FILE_TYPE_DISK for a regular file, FILE_TYPE_CHAR for a device,
// FILE_TYPE_PIPE for a FIFO or socket.
DWORD GetFileType(HANDLE hFile);
// The volume serial number and file index name a file however it is
// reached: the device and inode numbers.
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL FlushFileBuffers(HANDLE hFile);
// Renames a file, over an existing one with MOVEFILE_REPLACE_EXISTING;
// without it, a name that is taken fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
// Puts the replacement file in the replaced one's place, with the replaced
// file's permissions, owner and group as far as the caller may give them
// (files.cpp says how far), and makes the new name durable. No backup file
// (lpBackupFileName must be NULL); the flags are not needed.
BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName,
                  LPCSTR lpBackupFileName, DWORD dwReplaceFlags, LPVOID lpExclude,
                  LPVOID lpReserved);
BOOL DeleteFileA(LPCSTR lpFileName);
// Makes one folder, whose parent must exist, with mode 0700: the program
// makes folders only for the user's own files. ERROR_ALREADY_EXISTS when
// something of that name is there already.
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);

// The calling thread's last error code, from the last call that failed.
DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                          DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                          LPCSTR lpName);
// A view from the file's start: dwNumberOfBytesToMap bytes, or the whole
// file as the mapping was made when it is 0. The bytes are copied into
// memory when the view is made, so a file that changes or shrinks later
// cannot fault its readers; a view of more bytes than the file holds now
// fails.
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
