// Reading and writing whole files safely, for every part of the program that
// reads a file a user names or writes one a user keeps. Built on the
// platform's own file calls; the reading half differs by platform
// (sdl/open_file.cpp, windows/open_file.cpp), the rest is shared
// (replace_file.cpp).
#ifndef HM_PLATFORM_FILE_ACCESS_H
#define HM_PLATFORM_FILE_ACCESS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// Opens an existing regular file for buffered reading, without ever waiting:
// the opened file itself is checked, so a path that is or becomes a FIFO,
// a device or a folder is refused instead of blocking. Stores the file's
// size in *size. NULL when the file cannot be opened or is not a regular
// file.
FILE* OpenFileForReading(const char* path, int64_t* size);

enum FileWriteResult {
    kFileWritten = 0,
    kFileNotRegular,  // the target exists and is a folder, device or pipe
    kFileReadOnly,    // the target is marked read-only
    kFileNoFolder,    // the folder to write into does not exist
    kFileDenied,      // not allowed to write there
    kFileDiskFull,    // no room left (or past the process's size limit)
    kFileWriteFailed,
};

// Replaces the file at `path` with `size` bytes: they are written to a new
// file beside it, which is renamed over the target only when every write,
// the flush and the close succeeded. On failure the target is as it was
// and nothing else is left behind. A target that exists but is not a
// regular file is refused before anything is written, and so is one marked
// read-only (no write permission for anyone; on Windows the read-only
// attribute), by this check and not by the system, so that it holds for
// every user, root too. The new file keeps the target's permissions (its
// mode, owner and group as far as the writer may give them; on Windows its
// attributes and access list): a file the user made private stays private.
FileWriteResult ReplaceFileContents(const char* path, const void* bytes, size_t size);

// Moves the file at `path` aside, to the first free name of
// PATH.SUFFIX, PATH.SUFFIX-2, ... PATH.SUFFIX-99, never over a file that is
// there; the name taken goes to keptAs. kFileWritten when it was moved.
FileWriteResult KeepFileAside(const char* path, const char* suffix, char* keptAs,
                              size_t keptAsSize);

// The program's words for why a write failed: "the disk is full", ...
const char* FileWriteMessage(FileWriteResult result);

// 1 when both paths name one existing file, however each reaches it (links,
// "." and "..", another spelling), or are the same text; 0 otherwise.
int IsSameFile(const char* a, const char* b);

#endif
