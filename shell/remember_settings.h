// What the viewer keeps between runs, taken from its state record and given
// back to it: the information layer, the pin, keeping the window above, the
// player's mode and the savegame it followed last.
#ifndef HM_SHELL_REMEMBER_SETTINGS_H
#define HM_SHELL_REMEMBER_SETTINGS_H

#include "core/settings_file.h"

// Gives loaded settings to the viewer's state (before its window exists).
void ApplyRememberedSettings(const ViewerSettings* settings);

// Writes the settings the state holds now. A write that fails is told
// once per run, in a box; the viewer goes on without keeping them.
void RememberSettings(void);

#endif
