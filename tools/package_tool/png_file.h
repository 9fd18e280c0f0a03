// Writing the drawn frame as a PNG file, with stb's image writer.
#ifndef HM_TOOLS_PACKAGE_TOOL_PNG_FILE_H
#define HM_TOOLS_PACKAGE_TOOL_PNG_FILE_H

// rgb holds width x height pixels of 3 bytes, rows packed, the bottom row
// first as GL reads them; the file has the top row first. Returns 0 when the
// file cannot be written.
int WritePngFile(const char* path, int width, int height, const unsigned char* rgb);

#endif
