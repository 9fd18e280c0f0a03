// A PNG that hm-package-tool render wrote, read back for the tests.
#ifndef HM_TESTS_TOOLS_PNG_PICTURE_H
#define HM_TESTS_TOOLS_PNG_PICTURE_H

#include <stddef.h>

#include <string>
#include <vector>

// A picture, 3 bytes a pixel, the top row first; 0 x 0 when it did not read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(int x, int top) const
    {
        return &rgb[((size_t)top * width + x) * 3];
    }
};

Picture ReadPng(const std::string& path);

#endif
