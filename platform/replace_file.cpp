// Writing a whole file so that it is either complete or not there at all,
// keeping a file aside under a free name, and telling whether two paths
// name one file. Shared by both platforms:
// it uses only the platform's file calls.
#include <stdio.h>
#include <string.h>

#include "platform/file_access.h"
#include "platform/win32.h"

// Kept files are numbered up to this; more than so many unreadable files
// side by side means something keeps writing them, and the user has enough
// to look at.
static const int kKeptNamesMax = 99;
// Tries so many temporary names before giving up; another writer of the
// same target from this process would have to be racing this one.
static const int kTemporaryNameTries = 16;
// Room for any path the program writes to, and a temporary name beside it.
static const size_t kPathRoom = 4096 + 64;
// WriteFile takes a 32-bit count.
static const size_t kWriteChunk = (size_t)1 << 30;

static const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

static FileWriteResult ResultOfLastError(void)
{
    switch (GetLastError()) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return kFileNoFolder;
    case ERROR_ACCESS_DENIED:
        return kFileDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return kFileDiskFull;
    default:
        return kFileWriteFailed;
    }
}

// Whether an existing target may be replaced: only a regular file may, and
// not one marked read-only. A device or pipe in its place would be renamed
// away, not written to. *exists tells whether there is one to replace.
static FileWriteResult CheckTarget(const char* path, int* exists)
{
    *exists = 0;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        return kFileWritten;  // nothing there yet
    }
    *exists = 1;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return kFileNotRegular;
    }
    HANDLE file = CreateFileA(path, 0, kShareAll, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return kFileNotRegular;
    }
    DWORD type = GetFileType(file);
    CloseHandle(file);
    if (type != FILE_TYPE_DISK) {
        return kFileNotRegular;
    }
    return (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? kFileReadOnly : kFileWritten;
}

// A new file beside the target, named after it and this process; *temporary
// receives its name.
static HANDLE CreateTemporaryBeside(const char* path, char* temporary, size_t size)
{
    DWORD process = GetCurrentProcessId();
    static unsigned serial = 0;
    for (int i = 0; i < kTemporaryNameTries; i++) {
        int length = snprintf(temporary, size, "%s.%lu-%u.tmp", path, (unsigned long)process,
                              serial++);
        if (length < 0 || (size_t)length >= size) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

static int WriteAll(HANDLE file, const void* bytes, size_t size)
{
    const unsigned char* next = (const unsigned char*)bytes;
    while (size > 0) {
        DWORD chunk = (DWORD)(size < kWriteChunk ? size : kWriteChunk);
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, NULL) || written != chunk) {
            return 0;
        }
        next += chunk;
        size -= chunk;
    }
    return 1;
}

// ReplaceFileA carries the target's permissions over to the new file; a
// file that was not there gets the folder's usual ones. Wine's ReplaceFileA
// refuses relative paths, so it is given full ones.
static BOOL MoveIntoPlace(const char* temporary, const char* path, int exists)
{
    if (!exists) {
        return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    char fullPath[kPathRoom];
    char fullTemporary[kPathRoom];
    DWORD pathLength = GetFullPathNameA(path, sizeof fullPath, fullPath, NULL);
    DWORD temporaryLength = GetFullPathNameA(temporary, sizeof fullTemporary, fullTemporary, NULL);
    if (pathLength == 0 || pathLength >= sizeof fullPath || temporaryLength == 0 ||
        temporaryLength >= sizeof fullTemporary) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    return ReplaceFileA(fullPath, fullTemporary, NULL, 0, NULL, NULL);
}

FileWriteResult ReplaceFileContents(const char* path, const void* bytes, size_t size)
{
    int exists = 0;
    FileWriteResult result = CheckTarget(path, &exists);
    if (result != kFileWritten) {
        return result;
    }
    char temporary[kPathRoom];
    HANDLE file = CreateTemporaryBeside(path, temporary, sizeof temporary);
    if (file == INVALID_HANDLE_VALUE) {
        return ResultOfLastError();
    }
    int written = WriteAll(file, bytes, size) && FlushFileBuffers(file);
    if (!written) {
        result = ResultOfLastError();
    }
    // A close can be where a delayed write error shows.
    if (!CloseHandle(file) && written) {
        written = 0;
        result = ResultOfLastError();
    }
    if (written && !MoveIntoPlace(temporary, path, exists)) {
        written = 0;
        result = ResultOfLastError();
    }
    if (!written) {
        DeleteFileA(temporary);
        return result != kFileWritten ? result : kFileWriteFailed;
    }
    return kFileWritten;
}

const char* FileWriteMessage(FileWriteResult result)
{
    switch (result) {
    case kFileWritten:
        return "written";
    case kFileNotRegular:
        return "not a regular file";
    case kFileReadOnly:
        return "the file is marked read-only";
    case kFileNoFolder:
        return "its folder does not exist";
    case kFileDenied:
        return "not allowed to write there";
    case kFileDiskFull:
        return "the disk is full";
    case kFileWriteFailed:
        break;
    }
    return "cannot be written";
}

FileWriteResult KeepFileAside(const char* path, const char* suffix, char* keptAs,
                              size_t keptAsSize)
{
    for (int number = 1; number <= kKeptNamesMax; number++) {
        char numbered[16] = "";
        if (number > 1) {
            snprintf(numbered, sizeof numbered, "-%d", number);
        }
        int length = snprintf(keptAs, keptAsSize, "%s.%s%s", path, suffix, numbered);
        if (length < 0 || (size_t)length >= keptAsSize) {
            return kFileWriteFailed;
        }
        if (MoveFileExA(path, keptAs, 0)) {
            return kFileWritten;
        }
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            return ResultOfLastError();
        }
    }
    return kFileWriteFailed;
}

// The file's identity: its volume and its index on that volume.
static int IdentifyFile(const char* path, BY_HANDLE_FILE_INFORMATION* info)
{
    HANDLE file = CreateFileA(path, 0, kShareAll, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int known = GetFileInformationByHandle(file, info);
    CloseHandle(file);
    return known;
}

int IsSameFile(const char* a, const char* b)
{
    if (strcmp(a, b) == 0) {
        return 1;
    }
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return IdentifyFile(a, &first) && IdentifyFile(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}
