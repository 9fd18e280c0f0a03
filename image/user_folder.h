// The user's own folder for the viewer's files, and the user's own map in
// it: on Linux $XDG_DATA_HOME/hm-package-viewer (~/.local/share/... when
// the variable is unset or not absolute), on Windows
// %LOCALAPPDATA%\hm-package-viewer, both from the platform's folder query.
#ifndef HM_IMAGE_USER_FOLDER_H
#define HM_IMAGE_USER_FOLDER_H

#include <stddef.h>

// The user's map has the name of the viewer's own, so that it is found as a
// map wherever the viewer looks for its pictures.
extern const char kUserMapName[];

// The folder's path into `path`, without making it; 0 when the system
// names no folder for the user's files or the path does not fit.
int GetUserFolder(char* path, size_t size);

// The same, making the folder when it is not there yet; 0 when it cannot be
// made.
int MakeUserFolder(char* path, size_t size);

// The path of the user's map, whether or not it exists; 0 as GetUserFolder.
int GetUserMapPath(char* path, size_t size);

#endif
