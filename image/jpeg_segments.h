// A walk over a JPEG file's marker segments, to refuse what stb's reader
// (as Debian ships it, 2.27) would mishandle rather than refuse: a Huffman
// table segment that names more than 256 codes overruns its tables. Pure:
// bytes in, a verdict out.
#ifndef HM_IMAGE_JPEG_SEGMENTS_H
#define HM_IMAGE_JPEG_SEGMENTS_H

#include <stddef.h>

// 1 when every Huffman table segment (DHT) of the JPEG in `bytes`, before
// the first scan or between scans, names at most 256 codes, and each
// segment's tables fit in it; 0 otherwise. Bytes that do not begin as a
// JPEG pass: they are another format's business. The walk ends at the end
// of the image, or at the end of the bytes; a file cut short is the
// decoder's to refuse.
int JpegHuffmanTablesFit(const unsigned char* bytes, size_t size);

#endif
