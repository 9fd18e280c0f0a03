// Finding the program's pictures. A picture is "there" when it opens for
// reading; whether it decodes is the loader's business, which keeps its own
// reports for a picture that is found but broken.
#include "image/find_picture.h"

#include <stdio.h>
#include <string.h>

#include "image/user_folder.h"
#include "platform/win32.h"

static const char kDataFolderName[] = "share";
static const char kProgramFolderName[] = "hm-package-viewer";

static int IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The length of `path` up to its last separator (the separator excluded),
// or -1 when it has none.
static long FolderLength(const char* path, size_t length)
{
    // Scans backward from `length`, so a search limited to a folder's own length finds that
    // folder's parent. For "/a/b" (length 4) the last separator is at index 2, so the result is 2
    // and the folder is "/a".
    for (size_t i = length; i > 0; i--) {
        if (IsSeparator(path[i - 1])) {
            return (long)(i - 1);
        }
    }
    return -1;
}

static int Opens(const char* path)
{
    // Opening for reading, and closing at once, is the whole test. Other readers may hold the file
    // meanwhile because reads are shared.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    CloseHandle(file);
    return 1;
}

// Writes folder + separator + name into path; 0 when it does not fit.
static int JoinPath(const char* folder, char separator, const char* name, char* path,
                    size_t size)
{
    // snprintf reports the length it wanted, so a result as large as `size` means the path was cut
    // and is refused, as is a negative result.
    int written = snprintf(path, size, "%s%c%s", folder, separator, name);
    return written > 0 && (size_t)written < size;
}

void MakeDataFolders(const char* exePath, DataFolders* folders)
{
    folders->count = 0;
    size_t exeLength = strlen(exePath);
    long ownLength = FolderLength(exePath, exeLength);
    // The own folder needs ownShown bytes plus a terminator in a kPicturePathSize buffer, so a
    // longer folder gives no folders at all.
    if (ownLength < 0 || (size_t)ownLength >= (size_t)kPicturePathSize) {
        return;
    }
    char separator = exePath[ownLength];
    folders->separator = separator;
    // A program in the root folder ("/prog") has the root as its folder.
    size_t ownShown = ownLength == 0 ? 1 : (size_t)ownLength;

    // The search stops at the own folder's separator, so it finds the grandparent's boundary. For
    // "/opt/x/bin/viewer" the own folder is "/opt/x/bin" and the installed one is
    // "/opt/x/share/hm-package-viewer". A program in the root has no parent and gets no installed
    // folder.
    long parentLength = FolderLength(exePath, (size_t)ownLength);
    if (parentLength >= 0) {
        char parent[kPicturePathSize];
        memcpy(parent, exePath, (size_t)parentLength);
        parent[parentLength] = '\0';
        char* installed = folders->folder[folders->count];
        // A joined name that does not fit is not counted, and its slot is then overwritten by the
        // own folder.
        if (snprintf(installed, kPicturePathSize, "%s%c%s%c%s", parent, separator,
                     kDataFolderName, separator, kProgramFolderName) < kPicturePathSize) {
            folders->count++;
        }
    }
    char* own = folders->folder[folders->count];
    memcpy(own, exePath, ownShown);
    own[ownShown] = '\0';
    folders->count++;
}

void MakePictureFolders(const char* userFolder, const char* exePath, DataFolders* folders)
{
    MakeDataFolders(exePath, folders);
    if (userFolder == NULL || userFolder[0] == '\0' ||
        strlen(userFolder) >= (size_t)kPicturePathSize) {
        return;
    }
    // With no executable folder there is no separator to copy, so one is taken from the user
    // folder, preferring a backslash.
    if (folders->count == 0) {
        folders->separator = strchr(userFolder, '\\') != NULL ? '\\' : '/';
    }
    // MakeDataFolders leaves at most two entries, so shifting them up by one and adding the user
    // folder stays within kMaxDataFolders. When the count is zero, nothing moves.
    memmove(folders->folder[1], folders->folder[0], sizeof folders->folder[0] * folders->count);
    strcpy(folders->folder[0], userFolder);
    folders->count++;
}

int LocatePicture(const char* fileName, const DataFolders* folders, char* path, size_t size)
{
    // The length test lets the name be copied whole into `path`.
    if (strlen(fileName) < size && Opens(fileName)) {
        snprintf(path, size, "%s", fileName);
        return 1;
    }
    for (int i = 0; i < folders->count; i++) {
        if (JoinPath(folders->folder[i], folders->separator, fileName, path, size) &&
            Opens(path)) {
            return 1;
        }
    }
    return 0;
}

void ProgramPictureFolders(DataFolders* folders)
{
    char userFolder[kPicturePathSize];
    if (!GetUserFolder(userFolder, sizeof userFolder)) {
        userFolder[0] = '\0';
    }
    char exePath[kPicturePathSize];
    DWORD exeLength = GetModuleFileNameA(NULL, exePath, sizeof exePath);
    // A result equal to the buffer size means the path was cut. The empty path that replaces it
    // gives no data folders.
    if (exeLength == 0 || exeLength >= sizeof exePath) {
        exePath[0] = '\0';
    }
    MakePictureFolders(userFolder, exePath, folders);
}

int LocateProgramPicture(const char* fileName, char* path, size_t size)
{
    DataFolders folders;
    ProgramPictureFolders(&folders);
    return LocatePicture(fileName, &folders, path, size);
}

int FindPicture(const char* fileName, char* path, size_t size)
{
    DataFolders folders;
    ProgramPictureFolders(&folders);
    if (LocatePicture(fileName, &folders, path, size)) {
        return 1;
    }

    char workingDir[kPicturePathSize];
    // When the buffer is too small, the call returns the size it needs, so such a result is also
    // treated as failure.
    DWORD dirLength = GetCurrentDirectoryA(sizeof workingDir, workingDir);
    if (dirLength == 0 || dirLength >= sizeof workingDir) {
        snprintf(workingDir, sizeof workingDir, "the working directory");
    }
    // The buffer holds the working directory and each folder with its newline, plus 256 bytes for
    // the fixed words and the name cut to 229 characters.
    char text[(kMaxDataFolders + 1) * (kPicturePathSize + 1) + 256];
    int used = snprintf(text, sizeof text,
                        "Failed to open DIB file %.229s.\nIt is in none of these folders:\n%s",
                        fileName, workingDir);
    // `used` can run past the buffer when text is cut, because snprintf counts what it wanted to
    // write, and that ends the loop.
    for (int i = 0; i < folders.count && used > 0 && (size_t)used < sizeof text; i++) {
        used += snprintf(text + used, sizeof text - (size_t)used, "\n%s", folders.folder[i]);
    }
    MessageBoxA(GetFocus(), text, "Error", MB_OK);
    return 0;
}
