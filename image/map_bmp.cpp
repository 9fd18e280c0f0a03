/*
 * Turns a square buffer of top-first red, green, blue rows into a BMP file in place. MapBmpSize
 * gives the buffer's length, and the caller fills the rows that follow the kMapBmpHeaderBytes
 * header bytes. FinishMapBmp then writes both headers and reorders the rows by swapping mirrored
 * pairs, so no second buffer is needed.
 */
#include "image/map_bmp.h"

#include <stdint.h>
#include <string.h>

// 72 dots per inch, as pixels per metre.
static const uint32_t kPixelsPerMetre = 2835;

// Stores the value low byte first, since BMP fields are little-endian; bits above 16 are dropped.
static void Put16(unsigned char* at, uint32_t value)
{
    at[0] = (unsigned char)value;
    at[1] = (unsigned char)(value >> 8);
}

static void Put32(unsigned char* at, uint32_t value)
{
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

size_t MapBmpSize(int side)
{
    // Rows are counted with no padding, so for side 2048 this is 54 + 2048 * 2048 * 3 = 12,582,966
    // bytes.
    return kMapBmpHeaderBytes + (size_t)side * (size_t)side * 3;
}

static void WriteHeaders(unsigned char* bmp, int side)
{
    // Zeroing first leaves every field that is not written below at 0, such as the reserved words
    // and the colours-used counts.
    memset(bmp, 0, kMapBmpHeaderBytes);
    uint32_t rowsBytes = (uint32_t)side * (uint32_t)side * 3;
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The whole file's size, matching MapBmpSize(side).
    Put32(bmp + 2, (uint32_t)kMapBmpHeaderBytes + rowsBytes);
    Put32(bmp + 10, (uint32_t)kMapBmpHeaderBytes);
    unsigned char* info = bmp + 14;
    Put32(info, 40);
    Put32(info + 4, (uint32_t)side);
    Put32(info + 8, (uint32_t)side);  // positive: bottom row first
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 16, 0);  // uncompressed
    Put32(info + 20, rowsBytes);
    Put32(info + 24, kPixelsPerMetre);
    Put32(info + 28, kPixelsPerMetre);
}

// Swaps two rows while turning each pixel's red, green, blue around; a row
// swapped with itself is only turned around.
static void SwapRowsReversingPixels(unsigned char* a, unsigned char* b, int side)
{
    for (int x = 0; x < side; x++) {
        unsigned char* p = a + 3 * x;
        unsigned char* q = b + 3 * x;
        unsigned char p0 = p[0], p1 = p[1], p2 = p[2];
        unsigned char q0 = q[0], q1 = q[1], q2 = q[2];
        p[0] = q2;
        p[1] = q1;
        p[2] = q0;
        q[0] = p2;
        q[1] = p1;
        q[2] = p0;
    }
}

void FinishMapBmp(unsigned char* bmp, int side)
{
    WriteHeaders(bmp, side);
    unsigned char* rows = bmp + kMapBmpHeaderBytes;
    size_t rowBytes = (size_t)side * 3;
    // The loop stops once the two indices cross. For side 4 it swaps rows (0,3) and (1,2); for
    // side 3 it swaps (0,2) and then row 1 with itself, which still reverses that middle row's
    // pixels.
    for (int top = 0, bottom = side - 1; top <= bottom; top++, bottom--) {
        SwapRowsReversingPixels(rows + top * rowBytes, rows + bottom * rowBytes, side);
    }
}
