// Drawing: the GL state of the whole run, the two textures, the bitmap
// font, and the frame.
#ifndef HM_RENDER_RENDER_H
#define HM_RENDER_RENDER_H

#include "image/rgb_image.h"
#include "view/view_geometry.h"
#include "platform/gl.h"

// Sets the switches that hold for the whole run, loads "font.bmp" and
// "HMmap.bmp" into textures and builds the font's display lists. Each picture
// is read from the working directory, or, when it is not there, from the
// program's data folders (FindPicture). Needs a current GL context.
void InitGlState(void);

// InitGlState with pictures already loaded by the caller in place of
// "font.bmp" and "HMmap.bmp", for what draws the frame off the screen with
// pictures of its choice (the companion tool, the tests). The caller keeps
// the pictures. NULL, or a picture too large for the GL, gets the plain
// texture; the result is 1 when both pictures became textures.
int InitGlStateWithPictures(const RgbImage* font, const RgbImage* map);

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

// Finds the inked part of every glyph cell of the font picture `font` (NULL:
// a picture that could not be loaded, all black) for DrawHudTextBatch.
void MeasureFontInk(const RgbImage* font);

// Draws text at overlay pixel (x, y), 16 pixels per character, with
// blending on for the call only.
void DrawHudText(GLuint x, GLuint y, const char* text);

// A line of text for DrawHudTextBatch: overlay position, glyph scale.
struct HudTextRun {
    int x;
    int y;
    int scale;
    const char* text;
};

// Draws many lines of text in one draw, as DrawHudTextScaled would draw each,
// but of each glyph only its inked part (MeasureFontInk): the black rest of
// a cell, and the cells of blanks, the text blending leaves unseen anyway.
// For the extra lines and the player's mode's text, where a draw per glyph
// would cost the software renderer dearly.
void DrawHudTextBatch(const HudTextRun* runs, int count);

// Fills the overlay rectangle from (left, top) to (right, bottom) in the
// colour given, under the model-view matrix in force.
void DrawOverlayRect(float r, float g, float b, float a, int left, int top, int right, int bottom);

// DrawHudText with every glyph `scale` times as large (scale * 16 pixels a
// character), for the text of the player's mode, which grows with the
// window.
void DrawHudTextScaled(GLuint x, GLuint y, int scale, const char* text);

// The row of the side panel's extra lines (LayOutExtraLines' rows) at client
// pixel (x, y) of a w x h client area, in the player's mode's panel or the
// classic one; -1 off the panel or above its extra lines.
int ExtraLineRowAt(int w, int h, int player, int x, int y);

// Client pixels of the view's area (x to the right, y downwards) as the
// projection for what follows, until EndAreaPixels: for what is placed on
// the screen beside the map's markers. Both matrices are kept and given back.
void BeginAreaPixels(const ViewGeometry* view);
void EndAreaPixels(void);

// Draws one whole frame and presents it.
void RenderFrame(void);

#endif
