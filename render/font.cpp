// The bitmap font: one display list per character code, each drawing its
// 16 x 16 cell of the font picture and moving 16 pixels to the right.
#include <math.h>
#include <string.h>

#include "state/viewer_state.h"
#include "render/render.h"

static const int kGlyphCount = 256;
static const int kGlyphSize = 16;
static const int kCellsPerRow = 16;

void BuildFontLists(void)
{
    g_state.fontListBase = glGenLists(kGlyphCount);
    for (int i = 0; i < kGlyphCount; i++) {
        // Cell rows count from the picture's top; the v values are 0 or
        // negative and reach the right row through the repeat wrap. Every
        // value is a multiple of 1/16 and exact.
        float uLeft = (float)(i % kCellsPerRow) / 16.0f;
        float uRight = uLeft + 1.0f / 16.0f;
        float vTop = -(float)(i / kCellsPerRow) / 16.0f;
        float vBottom = vTop - 1.0f / 16.0f;

        glNewList(g_state.fontListBase + i, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(uLeft, vTop);
        glVertex2i(0, 0);
        glTexCoord2f(uLeft, vBottom);
        glVertex2i(0, kGlyphSize);
        glTexCoord2f(uRight, vBottom);
        glVertex2i(kGlyphSize, kGlyphSize);
        glTexCoord2f(uRight, vTop);
        glVertex2i(kGlyphSize, 0);
        glEnd();
        glTranslated(kGlyphSize, 0, 0);
        glEndList();
    }
}

void DrawHudText(GLuint x, GLuint y, const char* text)
{
    glEnable(GL_BLEND);
    glLoadIdentity();
    glTranslated((double)x, (double)y, 0.0);
    glListBase(g_state.fontListBase);
    // Signed bytes: codes above 127 are negative offsets that select none of
    // the font's lists, so they draw nothing.
    glCallLists((GLsizei)strlen(text), GL_BYTE, text);
    glDisable(GL_BLEND);
}

void DrawHudTextScaled(GLuint x, GLuint y, int scale, const char* text)
{
    if (scale <= 1) {
        DrawHudText(x, y, text);
        return;
    }
    glEnable(GL_BLEND);
    glLoadIdentity();
    glTranslated((double)x, (double)y, 0.0);
    glScaled((double)scale, (double)scale, 1.0);
    glListBase(g_state.fontListBase);
    glCallLists((GLsizei)strlen(text), GL_BYTE, text);
    glDisable(GL_BLEND);
}

void DrawHudTextBatch(const HudTextRun* runs, int count)
{
    // One draw for every glyph: of each cell only its inked part, placed
    // where the lists would place it, without a matrix change between
    // glyphs. Blanks and codes above 127 (which select no list) are not
    // drawn.
    glEnable(GL_BLEND);
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (int r = 0; r < count; r++) {
        const HudTextRun* run = &runs[r];
        float scale = (float)run->scale;
        float size = (float)kGlyphSize * scale;
        for (int i = 0; run->text[i] != '\0'; i++) {
            unsigned char code = (unsigned char)run->text[i];
            const unsigned char* ink = g_state.fontInk[code];
            if (code == ' ' || code > 127 || ink[2] <= ink[0]) {
                continue;
            }
            // A cell pixel is 1/256 of the picture across and down.
            float uLeft = (float)(code % kCellsPerRow) / 16.0f + (float)ink[0] / 256.0f;
            float uRight = (float)(code % kCellsPerRow) / 16.0f + (float)ink[2] / 256.0f;
            float vTop = -(float)(code / kCellsPerRow) / 16.0f - (float)ink[1] / 256.0f;
            float vBottom = -(float)(code / kCellsPerRow) / 16.0f - (float)ink[3] / 256.0f;
            float left = (float)run->x + size * (float)i + (float)ink[0] * scale;
            float right = (float)run->x + size * (float)i + (float)ink[2] * scale;
            float top = (float)run->y + (float)ink[1] * scale;
            float bottom = (float)run->y + (float)ink[3] * scale;
            glTexCoord2f(uLeft, vTop);
            glVertex2f(left, top);
            glTexCoord2f(uLeft, vBottom);
            glVertex2f(left, bottom);
            glTexCoord2f(uRight, vBottom);
            glVertex2f(right, bottom);
            glTexCoord2f(uRight, vTop);
            glVertex2f(right, top);
        }
    }
    glEnd();
    glDisable(GL_BLEND);
}

// How far from its ink a glyph can show: the filtering blends each texel
// with the next, and the overlay's scale (w - 1 units over w pixels) moves
// where a pixel samples by up to one more.
static const int kInkSpread = 2;

// Whether a texel of the picture, counted from its top-left corner, or one
// within kInkSpread of it is not black; across the cells' borders and, as
// the texture repeats, the picture's.
static int InkNear(const RgbImage* font, int x, int pictureRow)
{
    for (int dy = -kInkSpread; dy <= kInkSpread; dy++) {
        int row = (pictureRow + dy + 2 * font->height) % font->height;
        for (int dx = -kInkSpread; dx <= kInkSpread; dx++) {
            int column = (x + dx + 2 * font->width) % font->width;
            const unsigned char* texel =
                font->data + ((size_t)(font->height - 1 - row) * font->width + column) * 3;
            if (texel[0] != 0 || texel[1] != 0 || texel[2] != 0) {
                return 1;
            }
        }
    }
    return 0;
}

static int ClampCell(double value)
{
    return value < 0.0 ? 0 : value > kGlyphSize ? kGlyphSize : (int)value;
}

// The part of one cell that shows anything, in cell pixels: its ink and
// the texels around it, into which the drawing spreads it. A picture of
// another size than 16 x 16 cells of 16 pixels is scaled when drawn: each
// texel's part is rounded outwards, and one pixel more all round takes in
// what the scaled filtering spreads.
static void MeasureCell(const RgbImage* font, int code, unsigned char* ink)
{
    double cellW = font->width / 16.0;
    double cellH = font->height / 16.0;
    double x0 = (code % kCellsPerRow) * cellW;
    double y0 = (code / kCellsPerRow) * cellH;
    int left = kGlyphSize;
    int top = kGlyphSize;
    int right = 0;
    int bottom = 0;
    for (int y = (int)floor(y0); y < (int)ceil(y0 + cellH) && y < font->height; y++) {
        for (int x = (int)floor(x0); x < (int)ceil(x0 + cellW) && x < font->width; x++) {
            if (!InkNear(font, x, y)) {
                continue;
            }
            int l = ClampCell(floor((x - x0) / cellW * kGlyphSize));
            int r = ClampCell(ceil((x + 1 - x0) / cellW * kGlyphSize));
            int t = ClampCell(floor((y - y0) / cellH * kGlyphSize));
            int b = ClampCell(ceil((y + 1 - y0) / cellH * kGlyphSize));
            left = l < left ? l : left;
            top = t < top ? t : top;
            right = r > right ? r : right;
            bottom = b > bottom ? b : bottom;
        }
    }
    if (right <= left || bottom <= top) {
        memset(ink, 0, 4);
        return;
    }
    if (font->width != kCellsPerRow * kGlyphSize || font->height != kCellsPerRow * kGlyphSize) {
        left = ClampCell(left - 1);
        top = ClampCell(top - 1);
        right = ClampCell(right + 1);
        bottom = ClampCell(bottom + 1);
    }
    ink[0] = (unsigned char)left;
    ink[1] = (unsigned char)top;
    ink[2] = (unsigned char)right;
    ink[3] = (unsigned char)bottom;
}

void MeasureFontInk(const RgbImage* font)
{
    memset(g_state.fontInk, 0, sizeof g_state.fontInk);
    if (font == NULL || font->data == NULL || font->width <= 0 || font->height <= 0) {
        return;
    }
    for (int code = 0; code < kGlyphCount; code++) {
        MeasureCell(font, code, g_state.fontInk[code]);
    }
}
