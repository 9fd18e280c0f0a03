#include "tools/package_tool/png_file.h"

#include <stdlib.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

FileWriteResult WritePngFile(const char* path, int width, int height, const unsigned char* rgb)
{
    stbi_flip_vertically_on_write(1);
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgb, width * 3, width, height, 3, &length);
    if (png == NULL) {
        return kFileWriteFailed;
    }
    FileWriteResult result = ReplaceFileContents(path, png, (size_t)length);
    free(png);
    return result;
}
