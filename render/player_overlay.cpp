// The player's mode's side panel and help box: the classic panel's look
// and colours, with text that grows with the window in whole steps of the
// font's cells, the count the largest text of the panel, and a help box that
// lists every key and the markers' shapes, left of the panel.
#include "render/player_overlay.h"

#include <stdio.h>
#include <string.h>

#include "view/player_view.h"
#include "render/info_draw.h"
#include "render/marker_shape.h"
#include "render/render.h"

static const int kCell = 16;  // the font's cell, at scale 1
static const int kPanelInset = 8;

// The help box's lines; a line that starts with a marker's height draws that
// marker's shape in front of its text.
struct HelpLine {
    const char* text;
    int marker;  // 0: none; else 1 + the height class shown
};

static const HelpLine kPlayerHelp[] = {
    {"Package Viewer: the keys", 0},
    {"", 0},
    {"drag    move the map", 0},
    {"wheel   zoom where pointed", 0},
    {"+ = -   zoom in and out", 0},
    {"arrows  move the map", 0},
    {"W A S D move the map", 0},
    {"Home    the whole map", 0},
    {"O       open a savegame", 0},
    {"I       information layer", 0},
    {"P       pin: you are here", 0},
    {"R       route from the pin;", 0},
    {"        no pin: best start", 0},
    {"N       to the next stop", 0},
    {"1 to 5  to the nearest", 0},
    {"F       heights: all, low,", 0},
    {"        middle, high", 0},
    {"T       keep window above", 0},
    {"M       classic mode", 0},
    {"H       this help", 0},
    {"ESC     quit", 0},
    {"", 0},
    {"Markers by height z:", 0},
    {"   low, below 10", 1 + kHeightLow},
    {"   middle, 10 to 15", 1 + kHeightMiddle},
    {"   high, above 15", 1 + kHeightHigh},
};
static const int kHelpLineCount = (int)(sizeof kPlayerHelp / sizeof kPlayerHelp[0]);
static const int kHelpChars = 26;

// What the panel says while no savegame is open.
static const char* const kNothingOpen[] = {"Nothing", "open yet.", "", "Press 'O'", "to open a",
                                           "savegame."};
static const int kNothingOpenLines = (int)(sizeof kNothingOpen / sizeof kNothingOpen[0]);
// How many lines a missing savegame's name may take (kPanelChars wide).
static const int kMissingNameLines = 2;

int LayOutMissingSavegame(const char* name, int width, int maxNameLines, char lines[][32])
{
    static const char* const kWords[] = {"last", "savegame", "missing:"};
    int count = 0;
    for (const char* word : kWords) {
        snprintf(lines[count++], 32, "%s", word);
    }
    if (width > 31) {
        width = 31;
    }
    size_t length = strlen(name);
    size_t at = 0;
    for (int i = 0; i < maxNameLines && at < length; i++) {
        size_t take = length - at;
        int last = i == maxNameLines - 1;
        if (take > (size_t)width) {
            take = last && width > 2 ? (size_t)width - 2 : (size_t)width;
        }
        snprintf(lines[count], 32, "%.*s%s", (int)take, name + at,
                 last && at + take < length ? ".." : "");
        count++;
        at += take;
    }
    return count;
}

// A rectangle behind text, which leaves the model-view matrix at its last
// glyph.
static void DrawBackground(float r, float g, float b, float a, int left, int top, int right,
                           int bottom)
{
    glLoadIdentity();
    DrawOverlayRect(r, g, b, a, left, top, right, bottom);
}

static void BeginPlayerText(void)
{
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}

PlayerPanelLayout LayOutPlayerPanel(int w, int h)
{
    PlayerPanelLayout layout;
    layout.scale = PlayerTextScale(h);
    layout.left = w - PlayerPanelWidth(h);
    layout.textX = layout.left + kPanelInset * layout.scale;
    layout.countY = kPanelInset * layout.scale;
    layout.countScale = layout.scale + 1;
    layout.linesY = layout.countY + kCell * layout.countScale + 4 * layout.scale;
    layout.extraLinesY = layout.linesY + 9 * kCell * layout.scale / 2;
    layout.rowHeight = kCell * layout.scale;
    return layout;
}

void DrawPlayerPanel(int w, int h, int packageCount, int listOpen, const char* missingName,
                     const PanelExtraLines* extra)
{
    PlayerPanelLayout layout = LayOutPlayerPanel(w, h);
    int row = kCell * layout.scale;
    glDisable(GL_TEXTURE_2D);
    DrawBackground(0.2f, 0.2f, 0.2f, 0.7f, layout.left, 0, w, h);
    BeginPlayerText();
    // Every line in one draw, as the extra lines are drawn (see
    // DrawHudTextBatch); smoothing the glyphs' whole-pixel edges would only
    // cost time.
    HudTextRun runs[8 + kMaxExtraLines];
    int count = 0;
    char number[24];
    char missing[3 + kMissingNameLines][32];
    if (!listOpen) {
        int first = 0;
        int top = layout.countY;
        if (missingName != NULL) {
            // In place of "Nothing open yet.": what was followed last.
            int lines = LayOutMissingSavegame(missingName, kPanelChars, kMissingNameLines, missing);
            for (int i = 0; i < lines; i++) {
                runs[count++] = HudTextRun{layout.textX, top + i * row, layout.scale, missing[i]};
            }
            top += (lines - 2) * row;
            first = 2;
        }
        for (int i = first; i < kNothingOpenLines; i++) {
            runs[count++] =
                HudTextRun{layout.textX, top + i * row, layout.scale, kNothingOpen[i]};
        }
    } else {
        // The count, right-aligned against the panel's inner edge.
        snprintf(number, sizeof number, "%d", packageCount);
        int countWidth = (int)strlen(number) * kCell * layout.countScale;
        int countX = w - kPanelInset * layout.scale - countWidth;
        runs[count++] = HudTextRun{countX > layout.left ? countX : layout.left, layout.countY,
                                   layout.countScale, number};
        runs[count++] = HudTextRun{layout.textX, layout.linesY, layout.scale, " packages "};
        runs[count++] = HudTextRun{layout.textX, layout.linesY + row, layout.scale, "   left   "};
        runs[count++] =
            HudTextRun{layout.textX, layout.linesY + row * 5 / 2, layout.scale, " Press 'H'"};
        runs[count++] =
            HudTextRun{layout.textX, layout.linesY + row * 7 / 2, layout.scale, " for keys"};
        for (int i = 0; i < extra->count; i++) {
            runs[count++] = HudTextRun{layout.textX, layout.extraLinesY + extra->lines[i].row * row,
                                       layout.scale, extra->lines[i].text};
        }
    }
    glDisable(GL_POLYGON_SMOOTH);
    DrawHudTextBatch(runs, count);
    glEnable(GL_POLYGON_SMOOTH);
}

// A marker's shape in the overlay, the size of a glyph, in its own red.
static void DrawHelpMarker(int x, int y, int size, int heightClass)
{
    static const float kHeights[3] = {5.0f, 12.0f, 20.0f};
    glDisable(GL_BLEND);
    glColor3f(1.0f, 0.0f, 0.0f);
    glLoadIdentity();
    glTranslated(x + size / 2.0, y + size / 2.0, 0.0);
    // The marker's shapes are drawn y up; the overlay's y grows downwards.
    glScaled(size * 45.0, -size * 45.0, 1.0);
    DrawMarkerShape(kHeights[heightClass], 1.0f);
}

void DrawPlayerHelp(int w, int h)
{
    PlayerPanelLayout panel = LayOutPlayerPanel(w, h);
    int scale = panel.scale;
    int row = kCell * scale;
    int boxWidth = (kHelpChars * kCell + 2 * kCell) * scale;
    int boxHeight = (kHelpLineCount * kCell + 2 * kCell) * scale;
    int left = (panel.left - boxWidth) / 2;
    int top = (h - boxHeight) / 2;
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    // Nearly opaque, so that the lines read over any part of the map; the
    // text's blend function follows, as for every text of the frame.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    DrawBackground(0.12f, 0.12f, 0.15f, 0.92f, left, top, left + boxWidth, top + boxHeight);
    int x = left + row;
    for (int i = 0; i < kHelpLineCount; i++) {
        if (kPlayerHelp[i].marker != 0) {
            DrawHelpMarker(x + row / 2, top + row + i * row, row, kPlayerHelp[i].marker - 1);
        }
    }
    BeginPlayerText();
    HudTextRun runs[kHelpLineCount];
    for (int i = 0; i < kHelpLineCount; i++) {
        runs[i] = HudTextRun{x, top + row + i * row, scale, kPlayerHelp[i].text};
    }
    glDisable(GL_POLYGON_SMOOTH);
    DrawHudTextBatch(runs, kHelpLineCount);
    glEnable(GL_POLYGON_SMOOTH);
}
