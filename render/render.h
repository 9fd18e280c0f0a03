// Drawing: the GL state of the whole run, the two textures, the bitmap
// font, and the frame.
#ifndef HM_RENDER_RENDER_H
#define HM_RENDER_RENDER_H

#include "shell/platform/gl.h"

// Sets the switches that hold for the whole run, loads "font.bmp" and
// "HMmap.bmp" into textures and builds the font's display lists. Each picture
// is read from the working directory, or, when it is not there, from the
// program's data folders (FindPicture). Needs a current GL context.
void InitGlState(void);

// InitGlState with other pictures in place of "font.bmp" and "HMmap.bmp",
// for the companion tool, which draws the frame with pictures named on its
// command line; NULL stands for the viewer's own picture, found as the
// viewer finds it. Returns 1 when both pictures loaded, 0 when a plain
// texture stands in for one of them.
int InitGlStateFrom(const char* fontFile, const char* mapFile);

// Loads a picture into a new texture whose name is stored in *textureName.
// A picture that cannot be loaded has been reported by the loader; a plain
// texture takes its place and the result is 0.
int LoadTexture(const char* fileName, GLuint* textureName);

enum MapTextureResult {
    kMapTextureReplaced = 0,
    kMapTextureUnreadable,  // the loader could not read it and has said why
    kMapTextureRefusedByGl, // larger than the GL takes, or no memory for it
};

// Loads the picture at `fileName` as the map in place of the one shown: the
// new texture is made first and the old texture's name deleted after, so a
// failure leaves the map as it was. Needs the current GL context.
MapTextureResult ReplaceMapTexture(const char* fileName);

// The largest side of a texture the current GL context takes.
int LargestTextureSide(void);

// Makes the 256 glyph lists and stores the first one's name in
// g_state.fontListBase.
void BuildFontLists(void);

// Draws text at overlay pixel (x, y), 16 pixels per character, with
// blending on for the call only.
void DrawHudText(GLuint x, GLuint y, const char* text);

// Draws one whole frame and presents it.
void RenderFrame(void);

#endif
