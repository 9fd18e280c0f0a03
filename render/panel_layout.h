// Where the classic side panel's parts stand; the player's mode's panel
// lays itself out (player_overlay.h). Beside it, in panel_layout.cpp, the
// panels' rows under a click (ExtraLineRowAt, render.h).
#ifndef HM_RENDER_PANEL_LAYOUT_H
#define HM_RENDER_PANEL_LAYOUT_H

const int kPanelWidth = 168;
const int kExtraLinesY = 110;     // the first of the extra lines
const int kPanelRowHeight = 16;   // the font's cell: the extra lines' rows

#endif
