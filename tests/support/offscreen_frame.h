// The viewer's frame drawn off the screen, for the tests of the frame, the
// font and the textures and for the frame's benchmark: no window and no
// display, the viewer's own drawing code in a context of its own.
#ifndef HM_TESTS_SUPPORT_OFFSCREEN_FRAME_H
#define HM_TESTS_SUPPORT_OFFSCREEN_FRAME_H

#include <vector>

#include "state/viewer_state.h"

// Makes an off-screen context of w x h pixels and builds in it what the
// viewer's window creation builds: g_state back to its start values with a
// client size of w x h, InitGlState (the switches, font.bmp and HMmap.bmp
// found as the viewer finds them, the font's lists), then the projection of
// the first size message. Returns 0, having said why, when there is no GL
// to draw with.
int OpenOffscreenFrame(int w, int h);

// Releases the context and puts g_state back to its start values.
void CloseOffscreenFrame(void);

// Makes every glyph cell a white square, for the frame's text and the
// batched text alike: text becomes bars whose extent is exactly where the
// characters stand.
void UseWhiteFont(void);

// Reads w x h pixels from (x, y), GL's window coordinates (origin bottom
// left), as packed RGB rows, the bottom row first.
void ReadFramePixels(int x, int y, int w, int h, unsigned char* rgb);

// Draws the frame and reads the whole client area back, as ReadFramePixels
// gives it.
std::vector<unsigned char> DrawFramePixels(void);

// Makes entries the viewer's package list, in place of the list before.
void SetFramePackages(const std::vector<PackageEntry>& entries);

#endif
