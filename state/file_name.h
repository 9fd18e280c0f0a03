// The file name of a path, by the platform's own rules: what follows the
// last separator ('\\' is one on Windows and part of a name on Linux).
#ifndef HM_STATE_FILE_NAME_H
#define HM_STATE_FILE_NAME_H

#include <stddef.h>

// The file name of the absolute `path`, found through `buffer` of `size`
// bytes; `path` itself when the platform cannot take it apart.
const char* FileNameOfPath(const char* path, char* buffer, size_t size);

#endif
