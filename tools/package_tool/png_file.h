// Writing the drawn frame as a PNG file, with libpng.
#ifndef HM_TOOLS_PACKAGE_TOOL_PNG_FILE_H
#define HM_TOOLS_PACKAGE_TOOL_PNG_FILE_H

#include "platform/file_access.h"

// rgb holds width x height pixels of 3 bytes, rows packed, the bottom row
// first as GL reads them; the file has the top row first. The picture is
// encoded in memory and the file replaced only when it is complete, so a
// failed write leaves no file, or the old one, behind.
FileWriteResult WritePngFile(const char* path, int width, int height, const unsigned char* rgb);

#endif
