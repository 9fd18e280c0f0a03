// What the viewer keeps between runs, taken from its state record and given
// back to it: the information layer, the pin, keeping the window above, the
// player's mode and the savegame it followed last.
#ifndef HM_SHELL_REMEMBER_SETTINGS_H
#define HM_SHELL_REMEMBER_SETTINGS_H

#include <stddef.h>

// Reads the settings kept and gives them to the viewer's state (before its
// window exists). What the user should hear of the file (values passed over,
// a file kept aside or left alone) is written to `note`, empty when nothing.
void LoadRememberedSettings(char* note, size_t size);

// Shows a note of LoadRememberedSettings in a box, once the window is up.
void ShowSettingsNote(const char* note);

// Writes the settings the state holds now. A write that fails is told
// once per run, in a box; the viewer goes on without keeping them.
void RememberSettings(void);

#endif
