/*
 * Decodes a PNG through stb_image, forced to three channels, into RGB bytes top row first; 0 by 0
 * on failure.
 */
#include "tests/tools/png_picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

Picture ReadPng(const std::string& path)
{
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data != NULL) {
        p.rgb.assign(data, data + (size_t)p.width * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}
