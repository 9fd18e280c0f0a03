// A loaded picture: tightly packed 8-bit red, green, blue triples.
#ifndef HM_IMAGE_RGB_IMAGE_H
#define HM_IMAGE_RGB_IMAGE_H

#include <stdlib.h>

// The record and its data live on the C heap; whoever receives the picture
// frees both.
struct RgbImage {
    int width;
    int height;           // rows; always positive for a loaded picture
    unsigned char* data;  // 3 * width * height bytes, the bottom row first
};

// Frees a picture and its data; NULL is no picture.
inline void FreeRgbImage(RgbImage* image)
{
    if (image != NULL) {
        free(image->data);
        free(image);
    }
}

#endif
