#include "tools/package_tool/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int WritePngFile(const char* path, int width, int height, const unsigned char* rgb)
{
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path, width, height, 3, rgb, width * 3) != 0;
}
