// The overlay of the player's mode: its side panel and its help box.
#ifndef HM_RENDER_PLAYER_OVERLAY_H
#define HM_RENDER_PLAYER_OVERLAY_H

#include "guide/info_text.h"

// Where the panel's parts stand in a client area of w x h.
struct PlayerPanelLayout {
    int scale;        // the text's scale
    int left;         // the panel's left edge
    int textX;        // where its lines start
    int countY;       // the count's top
    int countScale;   // the count's scale: the panel's largest text
    int linesY;       // the first line under the count
    int extraLinesY;  // the first of the extra lines (LayOutExtraLines' rows)
    int rowHeight;    // of a line of the panel's text
};

PlayerPanelLayout LayOutPlayerPanel(int w, int h);

// The panel: the count (or, with no savegame open, that none is and how to
// open one), its words, the hint, and the extra lines of `extra`. With no
// savegame open and `missingName` not NULL, it says that the savegame of
// that file name, followed last, is missing.
void DrawPlayerPanel(int w, int h, int packageCount, int listOpen, const char* missingName,
                     const PanelExtraLines* extra);

// The lines the panel's text takes for "last savegame missing: NAME", each
// at most `width` characters: the words, and the name cut into lines (the
// last one ending in ".." when it does not fit in `maxNameLines`). Returns
// how many lines were written to `lines` (room for 3 + maxNameLines).
int LayOutMissingSavegame(const char* name, int width, int maxNameLines,
                          char lines[][32]);

// The help box: every key of the viewer and the markers' shapes with their
// heights, in the area left of the panel.
void DrawPlayerHelp(int w, int h);

#endif
