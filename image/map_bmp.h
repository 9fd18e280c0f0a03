// The imported map as a file: a 24-bit BMP with the file header, square,
// bottom row first, as the viewer's own loader reads it.
#ifndef HM_IMAGE_MAP_BMP_H
#define HM_IMAGE_MAP_BMP_H

#include <stddef.h>

// Bytes before the first row: the file header and the 40-byte info header.
const size_t kMapBmpHeaderBytes = 54;

// The file's size for a map of side x side pixels; side is a multiple of 4,
// so rows need no padding.
size_t MapBmpSize(int side);

// `bmp` holds MapBmpSize(side) bytes whose rows, from kMapBmpHeaderBytes on,
// were filled top row first with red, green, blue pixels. Writes the headers
// and turns the rows, in place, into the file's order: bottom row first,
// blue, green, red.
void FinishMapBmp(unsigned char* bmp, int side);

#endif
