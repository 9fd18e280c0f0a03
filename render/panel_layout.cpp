/*
 * Maps a client pixel to a row of the panel's extra lines, using the classic constants or the
 * player's mode's layout.
 */
#include "render/panel_layout.h"

#include "render/player_overlay.h"
#include "render/render.h"

int ExtraLineRowAt(int w, int h, int player, int x, int y)
{
    int left = w - kPanelWidth;
    int first = kExtraLinesY;
    int row = kPanelRowHeight;
    if (player) {
        PlayerPanelLayout layout = LayOutPlayerPanel(w, h);
        left = layout.left;
        first = layout.extraLinesY;
        row = layout.rowHeight;
    }
    if (x < left || x >= w || y < first || y >= h || row <= 0) {
        return -1;
    }
    // For example, in the classic panel y = 142 gives (142 - 110) / 16 = 2.
    return (y - first) / row;
}
