// The JPEG walk: markers are 0xFF followed by a code; all but the
// stand-alone ones (start and end of image, restarts) carry a two-byte
// length that counts itself. After a start-of-scan segment comes entropy-
// coded data, in which 0xFF is followed by 0 (a stuffed byte) or a restart
// code; any other code ends the scan as the next marker.
//
// The walk must reach every table segment the reader would reach, and may
// reach more: where the reader gives up on a damaged file, the walk goes
// on. So bytes between segments are skipped up to the next 0xFF, as the
// reader does before the frame header, and restarts never end a scan.
#include "image/jpeg_segments.h"

static const unsigned char kStartOfImage = 0xD8;
static const unsigned char kEndOfImage = 0xD9;
static const unsigned char kStartOfScan = 0xDA;
static const unsigned char kHuffmanTables = 0xC4;
static const size_t kMaxHuffmanCodes = 256;

static int IsRestart(unsigned char code)
{
    return code >= 0xD0 && code <= 0xD7;
}

// The byte at `at`, or 0 past the end, as the reader sees it.
static unsigned char ByteAt(const unsigned char* bytes, size_t size, size_t at)
{
    return at < size ? bytes[at] : 0;
}

// The tables of the DHT segment whose data starts at `data` and is
// `length` bytes long, read as the reader reads them: a class and id byte,
// sixteen counts, as many code values as the counts add up to, and again
// while the segment's length is not used up, even past its end.
static int TablesFit(const unsigned char* bytes, size_t size, size_t data, size_t length)
{
    size_t at = 0;
    while (at < length) {
        size_t codes = 0;
        for (int i = 1; i <= 16; i++) {
            codes += ByteAt(bytes, size, data + at + i);
        }
        if (codes > kMaxHuffmanCodes) {
            return 0;
        }
        at += 17 + codes;
    }
    return 1;
}

// From `at` in entropy-coded data to the 0xFF of the marker that ends it,
// or to the end of the bytes.
static size_t SkipScanData(const unsigned char* bytes, size_t size, size_t at)
{
    while (at + 1 < size) {
        if (bytes[at] == 0xFF && bytes[at + 1] != 0 && bytes[at + 1] != 0xFF &&
            !IsRestart(bytes[at + 1])) {
            return at;
        }
        at++;
    }
    return size;
}

int JpegHuffmanTablesFit(const unsigned char* bytes, size_t size)
{
    // The reader takes any number of 0xFF before the start of the image.
    size_t at = 0;
    while (at < size && bytes[at] == 0xFF) {
        at++;
    }
    if (at == 0 || at >= size || bytes[at] != kStartOfImage) {
        return 1;
    }
    at++;
    while (at < size) {
        if (bytes[at] != 0xFF) {
            at++;
            continue;
        }
        while (at < size && bytes[at] == 0xFF) {
            at++;  // fill bytes
        }
        if (at >= size) {
            return 1;
        }
        unsigned char code = bytes[at++];
        if (code == kEndOfImage) {
            return 1;
        }
        if (code == kStartOfImage || code == 0x01 || IsRestart(code)) {
            continue;
        }
        if (size - at < 2) {
            return 1;
        }
        size_t length = ((size_t)bytes[at] << 8) | bytes[at + 1];
        if (length < 2) {
            return 1;
        }
        size_t dataLength = length - 2;
        size_t data = at + 2;
        if (code == kHuffmanTables && !TablesFit(bytes, size, data, dataLength)) {
            return 0;
        }
        if (size - data < dataLength) {
            return 1;
        }
        at = data + dataLength;
        if (code == kStartOfScan) {
            at = SkipScanData(bytes, size, at);
        }
    }
    return 1;
}
