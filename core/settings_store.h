// The viewer's settings file: "settings.txt" in the user's own folder for
// the program's settings (Linux: $XDG_CONFIG_HOME/hm-package-viewer/,
// Windows: %APPDATA%\hm-package-viewer\). Written whole whenever a setting
// changes; a missing or damaged file means the start values.
#ifndef HM_CORE_SETTINGS_STORE_H
#define HM_CORE_SETTINGS_STORE_H

#include <stddef.h>

#include "core/settings_file.h"

// The file's path; 0 when the user's folder is not known. With `make`, the
// folder is made when it is missing.
int SettingsFilePath(char* path, size_t size, int make);

// Reads the settings; the start values when the file is missing, damaged or
// cannot be read. Never shows anything.
void LoadViewerSettings(ViewerSettings* settings);

// Writes the settings; 0, with the reason in `why`, when they could not be
// kept (the file as it was stays).
int SaveViewerSettings(const ViewerSettings* settings, char* why, size_t whySize);

#endif
