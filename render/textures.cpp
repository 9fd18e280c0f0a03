// The GL switches that hold for the whole run, and the two pictures as
// textures; the map's may be replaced while the viewer runs.
#include <stdlib.h>
#include <string.h>

#include "state/viewer_box.h"
#include "state/viewer_state.h"
#include "image/find_picture.h"
#include "image/load_dib_image.h"
#include "render/render.h"

// What stands in for a picture that could not be loaded (its loader has
// already told the user): a plain map square, and a black font picture, whose
// glyphs the text blending leaves transparent, so no garbage is drawn.
static const GLubyte kMissingMapTexel[4] = {96, 100, 104, 0};
static const GLubyte kMissingFontTexel[4] = {0, 0, 0, 0};

static int MakeTexture(const RgbImage* image, GLuint* textureName);

// The loader and the search tell the user of a picture they cannot give in
// boxes of their own; meanwhile the viewer does nothing else (the follower
// waits), as under its own boxes.
static RgbImage* LoadPicture(const char* path)
{
    BeginModalWork();
    RgbImage* image = LoadDibImage(path);
    EndModalWork();
    return image;
}

static int FindPictureTold(const char* fileName, char* path, size_t size)
{
    BeginModalWork();
    int found = FindPicture(fileName, path, size);
    EndModalWork();
    return found;
}

// Loads a picture from the working directory or, when it is not there, from
// the program's data folders. A picture found nowhere has been reported
// once, with the folders searched, and gets the plain texture.
static int LoadFoundTexture(const char* fileName, GLuint* textureName)
{
    char path[kPicturePathSize];
    if (FindPictureTold(fileName, path, sizeof path)) {
        return LoadTexture(path, textureName);
    }
    MakeTexture(NULL, textureName);
    return 0;
}

// The switches that hold for the whole run.
static void SetRunSwitches(void)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_SMOOTH);
}

// The font as LoadFoundTexture loads a picture, measured for the batched
// text as well.
static void LoadFont(void)
{
    char path[kPicturePathSize];
    RgbImage* image = NULL;
    if (FindPictureTold("font.bmp", path, sizeof path)) {
        image = LoadPicture(path);
    }
    MakeTexture(image, &g_state.fontTexture);
    MeasureFontInk(image);
    FreeRgbImage(image);
}

void InitGlState(void)
{
    SetRunSwitches();
    LoadFont();
    BuildFontLists();
    LoadFoundTexture("HMmap.bmp", &g_state.mapTexture);
}

int InitGlStateWithPictures(const RgbImage* font, const RgbImage* map)
{
    SetRunSwitches();
    int fontMade = MakeTexture(font, &g_state.fontTexture);
    MeasureFontInk(font);
    BuildFontLists();
    int mapMade = MakeTexture(map, &g_state.mapTexture);
    return fontMade && mapMade;
}

// Uploads the picture's packed rows. The unpack alignment stays at the GL's
// 4, which fits packed rows only when 3 x width is a multiple of 4; any other
// width is copied into padded rows first, so the GL never reads past the
// picture's data.
static void UploadRgbRows(const RgbImage* image)
{
    size_t packedRow = (size_t)image->width * 3;
    if (packedRow % 4 == 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, image->data);
        return;
    }
    size_t paddedRow = (packedRow + 3) & ~(size_t)3;
    unsigned char* padded = (unsigned char*)malloc(paddedRow * (size_t)image->height);
    if (padded == NULL) {
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, kMissingMapTexel);
        return;
    }
    for (int row = 0; row < image->height; row++) {
        memcpy(padded + paddedRow * row, image->data + packedRow * row, packedRow);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 padded);
    free(padded);
}

// A new texture of the picture, or of the plain texel when there is none or
// it is too large for the GL; 1 for the picture, 0 for the plain texel.
static int MakeTexture(const RgbImage* image, GLuint* textureName)
{
    glGenTextures(1, textureName);
    glBindTexture(GL_TEXTURE_2D, *textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image != NULL && image->width <= maxSize && image->height <= maxSize) {
        UploadRgbRows(image);
        return 1;
    }
    const GLubyte* texel =
        textureName == &g_state.fontTexture ? kMissingFontTexel : kMissingMapTexel;
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    return 0;
}

int LoadTexture(const char* fileName, GLuint* textureName)
{
    RgbImage* image = LoadPicture(fileName);
    int loaded = MakeTexture(image, textureName);
    FreeRgbImage(image);
    return loaded;
}

int LargestTextureSide(void)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return (int)maxSize;
}

MapTextureResult ReplaceMapTexture(const char* fileName)
{
    RgbImage* image = LoadPicture(fileName);
    if (image == NULL) {
        return kMapTextureUnreadable;
    }
    MapTextureResult result = kMapTextureRefusedByGl;
    int largest = LargestTextureSide();
    if (image->width <= largest && image->height <= largest) {
        // Errors left from earlier calls would be taken for the upload's.
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint made = 0;
        int uploaded = MakeTexture(image, &made) && glGetError() == GL_NO_ERROR;
        if (uploaded) {
            GLuint old = g_state.mapTexture;
            g_state.mapTexture = made;
            glDeleteTextures(1, &old);
            result = kMapTextureReplaced;
        } else {
            glDeleteTextures(1, &made);
        }
    }
    FreeRgbImage(image);
    return result;
}
