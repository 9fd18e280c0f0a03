// Where the program's pictures are found: the working directory first, as
// the viewer always did, then the user's own folder (where an imported map
// goes), then the program's data folders beside its own executable.
#ifndef HM_IMAGE_FIND_PICTURE_H
#define HM_IMAGE_FIND_PICTURE_H

#include <stddef.h>

enum { kPicturePathSize = 4096, kMaxDataFolders = 3 };

// The folders searched after the working directory, in order: the user's
// own folder, the installed data folder ("share/hm-package-viewer" beside
// the executable's "bin"), then the executable's own folder (the build
// tree, an unpacked Windows zip).
struct DataFolders {
    int count;
    char separator;  // the one the executable's path uses
    char folder[kMaxDataFolders][kPicturePathSize];
};

// Derives the data folders from the executable's full path; '/' and '\'
// both end a folder name, and new names are joined with the separator the
// path itself uses. A path without any folder gives no folders.
void MakeDataFolders(const char* exePath, DataFolders* folders);

// MakeDataFolders with the user's own folder in front of the others; a NULL
// or empty `userFolder` adds none.
void MakePictureFolders(const char* userFolder, const char* exePath, DataFolders* folders);

// The path under which `fileName` opens: the name itself when it opens from
// the working directory, else the first data folder that holds it. Returns 1
// with the path in `path`, 0 when no place holds it.
int LocatePicture(const char* fileName, const DataFolders* folders, char* path, size_t size);

// The folders the running program searches after the working directory:
// the user's own folder and the executable's data folders.
void ProgramPictureFolders(DataFolders* folders);

// LocatePicture with the user's folder and the running executable's data
// folders, quietly.
int LocateProgramPicture(const char* fileName, char* path, size_t size);

// LocateProgramPicture that, when no place holds the picture, tells the
// user so in one box captioned "Error" that names every folder searched,
// and returns 0.
int FindPicture(const char* fileName, char* path, size_t size);

#endif
