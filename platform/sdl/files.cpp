// Files and file mappings of the SDL2 layer, on POSIX open, pread and write.
//
// Implements: CreateFileA (reading an existing regular file, querying any
// existing file, writing a new one), GetFileSize, GetFileType,
// GetFileInformationByHandle, WriteFile, FlushFileBuffers, MoveFileExA,
// ReplaceFileA (without a backup), DeleteFileA, CreateDirectoryA, CreateFileMappingA and MapViewOfFile (a
// read-only view from the file's start), UnmapViewOfFile, CloseHandle for
// files and mappings.
// Does not implement: reading through a handle, sharing modes, views from an
// offset, named mappings, any other kind of kernel handle.
//
// A view is a copy of the file's bytes, read when the view is made, not a
// memory mapping: a mapped file that another program cuts short would end
// the process with SIGBUS at the first read past the new end, which no
// caller can turn into a failure. A view costs what its caller asks for,
// never the file's size, so callers map only what they need.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "platform/sdl/file_time.h"
#include "platform/sdl/kernel_object.h"
#include "platform/sdl/last_error.h"
#include "platform/win32.h"

namespace {

// The record behind a file or mapping handle. A mapping keeps its own
// descriptor, so it outlives the file handle as under Win32.
struct KernelObject {
    KernelObjectKind kind;
    int fd;
    size_t size;  // mappings: the bytes a whole view covers
};

// Views are released by address alone, so the layer remembers them.
struct MappedView {
    void* address;
    MappedView* next;
};

// The service's private state. Views may be made and released on any
// thread (a picture is decoded off the window's thread), hence the lock.
struct FileService {
    std::mutex lock;
    MappedView* views;
};

FileService g_files;

HANDLE NewKernelObject(KernelObjectKind kind, int fd, size_t size)
{
    KernelObject* object = (KernelObject*)malloc(sizeof(KernelObject));
    if (object == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    object->kind = kind;
    object->fd = fd;
    object->size = size;
    return object;
}

KernelObject* FileObject(HANDLE handle)
{
    KernelObject* object = (KernelObject*)handle;
    if (object == NULL || handle == INVALID_HANDLE_VALUE || object->kind != kKernelFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return object;
}

// O_NONBLOCK keeps a FIFO from blocking the open; only regular files are
// read here, as a directory or device cannot be read as a file under Win32
// either, so the opened descriptor is checked, not the path.
int OpenForReading(LPCSTR path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return fd;
}

// A query handle reaches any kind of file without opening it for reading,
// so it neither waits on a FIFO nor needs read permission. A folder is
// refused, as Win32 refuses it without backup semantics.
int OpenForQuery(LPCSTR path)
{
    int fd = open(path, O_PATH | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return fd;
}

int OpenForWriting(LPCSTR path, DWORD disposition)
{
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_TRUNC;
    if (disposition == CREATE_NEW) {
        flags |= O_EXCL;
    }
    int fd = open(path, flags, 0666);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    return fd;
}

// Best effort: a folder that cannot be flushed still holds the new name.
void SyncFolderOf(LPCSTR path)
{
    const char* slash = strrchr(path, '/');
    std::string folder = slash == NULL ? std::string(".")
                         : slash == path ? std::string("/")
                                         : std::string(path, (size_t)(slash - path));
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD, HANDLE)
{
    int fd = -1;
    if (lpFileName == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
    } else if (dwDesiredAccess == GENERIC_READ && dwCreationDisposition == OPEN_EXISTING) {
        fd = OpenForReading(lpFileName);
    } else if (dwDesiredAccess == 0 && dwCreationDisposition == OPEN_EXISTING) {
        fd = OpenForQuery(lpFileName);
    } else if (dwDesiredAccess == GENERIC_WRITE &&
               (dwCreationDisposition == CREATE_NEW || dwCreationDisposition == CREATE_ALWAYS)) {
        fd = OpenForWriting(lpFileName, dwCreationDisposition);
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = NewKernelObject(kKernelFile, fd, 0);
    if (handle == NULL) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    KernelObject* file = FileObject(hFile);
    struct stat info;
    if (file == NULL || fstat(file->fd, &info) != 0) {
        return INVALID_FILE_SIZE;
    }
    uint64_t size = (uint64_t)info.st_size;
    if (lpFileSizeHigh != NULL) {
        *lpFileSizeHigh = (DWORD)(size >> 32);
    }
    return (DWORD)size;
}

DWORD GetFileType(HANDLE hFile)
{
    KernelObject* file = FileObject(hFile);
    struct stat info;
    if (file == NULL || fstat(file->fd, &info) != 0) {
        return FILE_TYPE_UNKNOWN;
    }
    if (S_ISREG(info.st_mode)) {
        return FILE_TYPE_DISK;
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return FILE_TYPE_CHAR;
    }
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        return FILE_TYPE_PIPE;
    }
    return FILE_TYPE_UNKNOWN;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation)
{
    KernelObject* file = FileObject(hFile);
    struct stat info;
    if (file == NULL || lpFileInformation == NULL || fstat(file->fd, &info) != 0) {
        return FALSE;
    }
    uint64_t device = (uint64_t)info.st_dev;
    uint64_t inode = (uint64_t)info.st_ino;
    uint64_t size = S_ISREG(info.st_mode) ? (uint64_t)info.st_size : 0;
    lpFileInformation->dwFileAttributes =
        (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? FILE_ATTRIBUTE_READONLY
                                                             : FILE_ATTRIBUTE_NORMAL;
    lpFileInformation->ftCreationTime = FileTimeFromTimespec(&info.st_ctim);
    lpFileInformation->ftLastAccessTime = FileTimeFromTimespec(&info.st_atim);
    lpFileInformation->ftLastWriteTime = FileTimeFromTimespec(&info.st_mtim);
    // The device number is 64 bits; both halves count, folded into the 32
    // bits of a volume serial number.
    lpFileInformation->dwVolumeSerialNumber = (DWORD)(device ^ (device >> 32));
    lpFileInformation->nFileSizeHigh = (DWORD)(size >> 32);
    lpFileInformation->nFileSizeLow = (DWORD)size;
    lpFileInformation->nNumberOfLinks = (DWORD)info.st_nlink;
    lpFileInformation->nFileIndexHigh = (DWORD)(inode >> 32);
    lpFileInformation->nFileIndexLow = (DWORD)inode;
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped)
{
    KernelObject* file = FileObject(hFile);
    if (lpNumberOfBytesWritten != NULL) {
        *lpNumberOfBytesWritten = 0;
    }
    if (file == NULL || lpOverlapped != NULL || (lpBuffer == NULL && nNumberOfBytesToWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const unsigned char* bytes = (const unsigned char*)lpBuffer;
    DWORD written = 0;
    while (written < nNumberOfBytesToWrite) {
        ssize_t got = write(file->fd, bytes + written, nNumberOfBytesToWrite - written);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            SetLastErrorFromErrno(got < 0 ? errno : ENOSPC);
            if (lpNumberOfBytesWritten != NULL) {
                *lpNumberOfBytesWritten = written;
            }
            return FALSE;
        }
        written += (DWORD)got;
    }
    if (lpNumberOfBytesWritten != NULL) {
        *lpNumberOfBytesWritten = written;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    KernelObject* file = FileObject(hFile);
    if (file == NULL) {
        return FALSE;
    }
    if (fsync(file->fd) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// rename() always replaces; a move that must not replace asks the kernel
// for that (renameat2), or, on a file system that cannot, links the new
// name, which fails when it is taken, and then drops the old one.
// Write-through also makes the new name itself durable by flushing the
// folder that holds it.
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (lpExistingFileName == NULL || lpNewFileName == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int moved;
    if ((dwFlags & MOVEFILE_REPLACE_EXISTING) != 0) {
        moved = rename(lpExistingFileName, lpNewFileName) == 0;
    } else {
        moved = renameat2(AT_FDCWD, lpExistingFileName, AT_FDCWD, lpNewFileName,
                          RENAME_NOREPLACE) == 0;
        if (!moved && (errno == EINVAL || errno == ENOSYS)) {
            moved = link(lpExistingFileName, lpNewFileName) == 0;
            if (moved && unlink(lpExistingFileName) != 0) {
                int error = errno;
                unlink(lpNewFileName);
                errno = error;
                moved = 0;
            }
        }
    }
    if (!moved) {
        // Win32 names a taken name so for a move.
        if (errno == EEXIST) {
            SetLastError(ERROR_ALREADY_EXISTS);
        } else {
            SetLastErrorFromErrno(errno);
        }
        return FALSE;
    }
    if ((dwFlags & MOVEFILE_WRITE_THROUGH) != 0) {
        SyncFolderOf(lpNewFileName);
    }
    return TRUE;
}

// The replacement takes the replaced file's permissions, owner and group
// before it takes its name. Whoever may not give a file that owner or group
// (an ordinary user, for another user's file or a group of which they are
// no member) keeps their own, and the group's permissions are then dropped,
// as they were granted to another group: the new file is never open to more
// people than the old one was. Set-user-ID and set-group-ID bits are not
// carried over, as a write to the file clears them too.
BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName,
                  LPCSTR lpBackupFileName, DWORD, LPVOID lpExclude, LPVOID lpReserved)
{
    if (lpReplacedFileName == NULL || lpReplacementFileName == NULL ||
        lpBackupFileName != NULL || lpExclude != NULL || lpReserved != NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat replaced;
    if (stat(lpReplacedFileName, &replaced) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    mode_t mode = replaced.st_mode & 0777;
    if (chown(lpReplacementFileName, replaced.st_uid, replaced.st_gid) != 0 &&
        chown(lpReplacementFileName, (uid_t)-1, replaced.st_gid) != 0) {
        mode &= ~(mode_t)070;
    }
    if (chmod(lpReplacementFileName, mode) != 0 ||
        rename(lpReplacementFileName, lpReplacedFileName) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    SyncFolderOf(lpReplacedFileName);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    struct stat info;
    if (lpFileName == NULL || lstat(lpFileName, &info) != 0) {
        SetLastErrorFromErrno(lpFileName == NULL ? EINVAL : errno);
        return FALSE;
    }
    if (S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(lpFileName) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    if (lpPathName == NULL || lpSecurityAttributes != NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (mkdir(lpPathName, 0700) != 0) {
        // Win32 names an existing folder or file differently from a file
        // that CREATE_NEW finds in its way.
        if (errno == EEXIST) {
            SetLastError(ERROR_ALREADY_EXISTS);
        } else {
            SetLastErrorFromErrno(errno);
        }
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    KernelObject* file = FileObject(hFile);
    if (file == NULL || flProtect != PAGE_READONLY || dwMaximumSizeHigh != 0 ||
        dwMaximumSizeLow != 0 || lpName != NULL) {
        return NULL;
    }
    struct stat info;
    // An empty file cannot be mapped, as under Win32.
    if (fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        (uint64_t)info.st_size > (uint64_t)SIZE_MAX) {
        return NULL;
    }
    int fd = dup(file->fd);
    if (fd < 0) {
        return NULL;
    }
    HANDLE handle = NewKernelObject(kKernelMapping, fd, (size_t)info.st_size);
    if (handle == NULL) {
        close(fd);
    }
    return handle;
}

// Reads exactly `length` bytes from the file's start; a file that has
// fewer now fails the view.
static int ReadFromStart(int fd, unsigned char* bytes, size_t length)
{
    size_t done = 0;
    while (done < length) {
        ssize_t got = pread(fd, bytes + done, length - done, (off_t)done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return 0;
        }
        done += (size_t)got;
    }
    return 1;
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap)
{
    KernelObject* mapping = (KernelObject*)hFileMappingObject;
    if (mapping == NULL || mapping->kind != kKernelMapping || dwDesiredAccess != FILE_MAP_READ ||
        dwFileOffsetHigh != 0 || dwFileOffsetLow != 0 || dwNumberOfBytesToMap > mapping->size) {
        return NULL;
    }
    size_t length = dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap : mapping->size;
    MappedView* view = (MappedView*)malloc(sizeof(MappedView));
    unsigned char* bytes = (unsigned char*)malloc(length);
    if (view == NULL || bytes == NULL || !ReadFromStart(mapping->fd, bytes, length)) {
        free(view);
        free(bytes);
        return NULL;
    }
    view->address = bytes;
    std::lock_guard<std::mutex> held(g_files.lock);
    view->next = g_files.views;
    g_files.views = view;
    return bytes;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress)
{
    std::lock_guard<std::mutex> held(g_files.lock);
    for (MappedView** link = &g_files.views; *link != NULL; link = &(*link)->next) {
        MappedView* view = *link;
        if (view->address == lpBaseAddress) {
            free(view->address);
            *link = view->next;
            free(view);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CloseHandle(HANDLE hObject)
{
    if (hObject == NULL || hObject == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    KernelObject* object = (KernelObject*)hObject;
    if (object->kind == kKernelThread) {
        return CloseThreadHandle(hObject);
    }
    int closed = close(object->fd);
    free(object);
    if (closed != 0) {
        // A close can be where a delayed write error shows (NFS, quotas).
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
