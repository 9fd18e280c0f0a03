#include "tools/package_tool/png_file.h"

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The encoded file, grown as libpng hands its bytes over.
struct PngBytes {
    unsigned char* data;
    size_t size;
    size_t room;
};

void PngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

void AppendPngBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    PngBytes* out = (PngBytes*)png_get_io_ptr(png);
    if (length > out->room - out->size) {
        size_t room = out->room != 0 ? out->room : (size_t)1 << 16;
        while (length > room - out->size) {
            room *= 2;
        }
        unsigned char* grown = (unsigned char*)realloc(out->data, room);
        if (grown == NULL) {
            png_error(png, "out of memory");
        }
        out->data = grown;
        out->room = room;
    }
    memcpy(out->data + out->size, bytes, length);
    out->size += length;
}

void FlushNothing(png_structp)
{
}

}  // namespace

// libpng over zlib: an 8K frame is written in about a second, where stb's
// writer, with a compressor of its own, took about seven, and the file is
// smaller.
FileWriteResult WritePngFile(const char* path, int width, int height, const unsigned char* rgb)
{
    PngBytes out = {NULL, 0, 0};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, PngFailed, PngWarning);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    int encoded = 0;
    if (info != NULL && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
        // The fastest level with the "up" filter: of the ways measured on
        // large frames, the quickest, and still smaller than before.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = height - 1; y >= 0; y--) {
            png_write_row(png, rgb + (size_t)y * (size_t)width * 3);
        }
        png_write_end(png, info);
        encoded = 1;
    }
    png_destroy_write_struct(&png, &info);
    FileWriteResult result = encoded ? ReplaceFileContents(path, out.data, out.size) : kFileWriteFailed;
    free(out.data);
    return result;
}
